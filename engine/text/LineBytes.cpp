/*
 * Converts between UTF-8 or UTF-16 and line bytes: code page 936 wherever it holds the character,
 * otherwise a four-byte lead, digit, lead, digit sequence that carries the code point. Encoding
 * and decoding a sequence are plain mixed-radix arithmetic. The walkers step by
 * LineCharacterBytes, so a sequence counts as one character. LineBytesToUtf8 hands each plain run
 * between sequences to the code page 936 decoder in one call.
 */
#include "engine/text/LineBytes.h"

#include "engine/encoding/Cp936.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Utf8.h"

namespace folio {

namespace {

constexpr unsigned kLeads = 126;  // 0x81..0xFE
constexpr unsigned kDigits = 10;
constexpr unsigned char kFirstLead = 0x81;
constexpr unsigned char kFirstDigit = 0x30;

bool IsDigitByte(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendLacking(char32_t codePoint, std::string& out) {
  if (IsSurrogate(codePoint)) {
    // A lone surrogate has no code point to spell, so it becomes a single '?'.
    out += '?';
    return;
  }
  AppendCodePointSequence(out, codePoint);
}

}  // namespace

bool IsCodePointSequence(std::string_view bytes, std::size_t pos) {
  // Expects pos at most bytes.size(). Fewer than four bytes left is never a sequence.
  if (bytes.size() - pos < kCodePointBytes) return false;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
  return IsLeadByte(at(0)) && IsDigitByte(at(1)) && IsLeadByte(at(2)) && IsDigitByte(at(3));
}

char32_t CodePointSequenceAt(std::string_view bytes, std::size_t pos) {
  const auto at = [&](std::size_t i) {
    return unsigned(static_cast<unsigned char>(bytes[pos + i]));
  };
  // Digits from most to least significant in radix 10·126·10·126. Example: bytes 82 35 EB 38 give
  // ((1·10+5)·126+106)·10+8 = 19968, U+4E00.
  return char32_t(
      (((at(0) - kFirstLead) * kDigits + (at(1) - kFirstDigit)) * kLeads + (at(2) - kFirstLead)) *
          kDigits +
      (at(3) - kFirstDigit));
}

void AppendCodePointSequence(std::string& out, char32_t codePoint) {
  unsigned value = codePoint;
  char sequence[kCodePointBytes];
  // Fills the sequence from its last byte, the reverse of CodePointSequenceAt. Example: 19968
  // gives digit 8, then 1996 gives lead offset 106, then 199… 15 gives digit 5, then 1 gives lead
  // 0x82.
  sequence[3] = char(kFirstDigit + value % kDigits);
  value /= kDigits;
  sequence[2] = char(kFirstLead + value % kLeads);
  value /= kLeads;
  sequence[1] = char(kFirstDigit + value % kDigits);
  value /= kDigits;
  // For code points up to 0x10FFFF, what is left here is at most 88, so this byte stays between
  // 0x81 and 0xD9.
  sequence[0] = char(kFirstLead + value);
  out.append(sequence, kCodePointBytes);
}

std::size_t LineCharacterBytes(std::string_view bytes, std::size_t pos) {
  if (IsCodePointSequence(bytes, pos)) return kCodePointBytes;
  return CharacterBytes(bytes, pos);
}

bool HoldsCodePointSequences(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size(); pos += LineCharacterBytes(bytes, pos)) {
    if (IsCodePointSequence(bytes, pos)) return true;
  }
  return false;
}

std::size_t CountLineCharacters(std::string_view bytes) {
  std::size_t characters = 0;
  for (std::size_t pos = 0; pos < bytes.size(); pos += LineCharacterBytes(bytes, pos)) {
    ++characters;
  }
  return characters;
}

std::string Utf16ToLineBytes(std::u16string_view text) { return Utf16ToCp936(text, AppendLacking); }

std::string Utf8ToLineBytes(std::string_view utf8, std::size_t* invalid) {
  return Utf8ToCp936(utf8, AppendLacking, invalid);
}

std::string LineBytesToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size() + bytes.size() / 2);
  std::size_t runStart = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (!IsCodePointSequence(bytes, pos)) {
      pos += CharacterBytes(bytes, pos);
      continue;
    }
    // The plain run before the sequence is converted first, so output keeps the text's order.
    utf8 += Cp936ToUtf8(bytes.substr(runStart, pos - runStart));
    AppendUtf8(utf8, CodePointSequenceAt(bytes, pos));
    pos += kCodePointBytes;
    runStart = pos;
  }
  utf8 += Cp936ToUtf8(bytes.substr(runStart));
  return utf8;
}

}  // namespace folio
