#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// Moves text between code page 936 bytes and Unicode without losing a byte.
//
// A byte that is not part of a valid character (a lone lead byte, a lead
// byte before a byte that cannot trail it, an unassigned pair, 0xFF) becomes
// the escape code point U+DC00 + byte, a lone low surrogate that no real text
// holds, and turns back into that byte on the way back. So for any bytes b,
// Utf16ToCp936(Cp936ToUtf16(b)) == b and Utf8ToCp936(Cp936ToUtf8(b)) == b,
// NUL bytes included. In UTF-8 an escape is written as the three-byte form of
// its surrogate, which strict UTF-8 readers refuse: that is intended, the
// bytes were not text to begin with.
//
// The tables are built once from glibc iconv ("CP936", which like Windows
// maps 0x80 to the euro sign); converting is then a table lookup per
// character.

std::u16string Cp936ToUtf16(std::string_view bytes);
std::string Cp936ToUtf8(std::string_view bytes);

// A character of code page 936 text (or an escaped byte) and the offset of
// its first byte: the layout gives every byte half a cell, so the offsets
// say where on a row each character stands.
struct PlacedCharacter {
  char16_t unit = 0;
  std::size_t offset = 0;
};
std::vector<PlacedCharacter> Cp936Characters(std::string_view bytes);

// Characters that code page 936 lacks become "?"; their number is added to
// *unmappable when it is given. Bytes that are not UTF-8 count as such
// characters too.
std::string Utf16ToCp936(std::u16string_view text, std::size_t* unmappable = nullptr);
std::string Utf8ToCp936(std::string_view text, std::size_t* unmappable = nullptr);

// As Utf16ToCp936, but each character that code page 936 lacks is handed to
// `lacking`, which appends to `out` what stands for it.
using LackingCharacter = std::function<void(char32_t codePoint, std::string& out)>;
std::string Utf16ToCp936(std::u16string_view text, const LackingCharacter& lacking);

// As Utf8ToCp936, but each character that code page 936 lacks is handed to
// `lacking`; a byte that starts no UTF-8 character becomes "?" and is
// counted in *invalid when it is given.
std::string Utf8ToCp936(std::string_view text, const LackingCharacter& lacking,
                        std::size_t* invalid = nullptr);

// What bytes hold when read as code page 936: characters (a stray byte
// counts as one), and the bytes among them that belong to no character. The
// user-defined areas are no characters here, as iconv has none there.
struct Cp936Census {
  std::size_t characters = 0;
  std::size_t stray = 0;
};
Cp936Census CountCp936(std::string_view bytes);

// Whether every byte belongs to a character that code page 936 assigns:
// bytes that read so may be GBK text.
bool IsCleanCp936(std::string_view bytes);

// Turns every byte that is no character of code page 936 into "?", in
// place, and gives how many there were: for a book, which draws them as
// blank cells otherwise.
std::size_t ReplaceStrayBytes(std::string& cp936);

// The same for the escapes that stand for such bytes in decoded text.
std::size_t ReplaceEscapes(std::u16string& text);

// Whether code page 936 has `codePoint` (an escape is no character).
bool Cp936Holds(char32_t codePoint);

inline constexpr char16_t kFirstEscape = 0xDC80;  // escape of byte 0x80
inline constexpr char16_t kLastEscape = 0xDCFF;   // escape of byte 0xFF

}  // namespace folio
