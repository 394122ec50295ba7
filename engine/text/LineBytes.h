#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace folio {

// The lines a run reads, in the engine's own bytes: code page 936 for every
// character it has, so that a GBK novel's lines are its own bytes and the
// layout's byte counts hold for them unchanged, and four bytes shaped like
// GB18030's (lead, digit, lead, digit), which no code page 936 character
// takes, spelling the code point of any other character. The four bytes are
// the code point in the mixed radix 126·10·126·10, not GB18030's own
// sequence: GB18030 gives a few characters two-byte codes that code page 936
// reads as other characters, and its sequences need a table, where this is
// arithmetic both ways.

inline constexpr std::size_t kCodePointBytes = 4;

// Whether the bytes at `pos` are such a sequence.
bool IsCodePointSequence(std::string_view bytes, std::size_t pos);
char32_t CodePointSequenceAt(std::string_view bytes, std::size_t pos);
void AppendCodePointSequence(std::string& out, char32_t codePoint);

// Bytes of the character at `pos`: 4 for a code point sequence, 2 for a
// lead byte with a byte after it, otherwise 1.
std::size_t LineCharacterBytes(std::string_view bytes, std::size_t pos);

// Whether `bytes` hold a code point sequence: lines without one are plain
// code page 936, which the book takes as it is.
bool HoldsCodePointSequences(std::string_view bytes);

// Text in line bytes. Characters no encoding holds (lone surrogates) and, in
// UTF-8, bytes that start no character become "?"; the latter are counted
// in *invalid when it is given. Escaped bytes (see Cp936Codec.h) become the
// bytes they stand for.
std::string Utf16ToLineBytes(std::u16string_view text);
std::string Utf8ToLineBytes(std::string_view utf8, std::size_t* invalid = nullptr);

// The characters of line bytes; a stray byte counts as one.
std::size_t CountLineCharacters(std::string_view bytes);

// Line bytes in UTF-8; stray bytes of code page 936 travel as escapes.
std::string LineBytesToUtf8(std::string_view bytes);

}  // namespace folio
