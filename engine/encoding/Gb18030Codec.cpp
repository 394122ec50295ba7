#include "engine/encoding/Gb18030Codec.h"

#include <optional>

#include "engine/encoding/Cp936.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Iconv.h"
#include "engine/encoding/Utf16.h"

namespace folio {

namespace {

constexpr std::size_t kFourBytes = 4;

bool IsDigit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }

bool IsFourByteSequence(std::string_view bytes, std::size_t pos) {
  if (bytes.size() - pos < kFourBytes) return false;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[pos + i]); };
  return IsLeadByte(at(0)) && IsDigit(at(1)) && IsLeadByte(at(2)) && IsDigit(at(3));
}

// Bytes of the code page 936 character at `pos`: 2 for a lead byte before a
// byte that can trail it, otherwise 1. A lead byte before a digit starts no
// character there, which is what leaves room for the four-byte sequences.
std::size_t Cp936CharacterBytes(std::string_view bytes, std::size_t pos) {
  const bool pair = IsLeadByte(static_cast<unsigned char>(bytes[pos])) && pos + 1 < bytes.size() &&
                    IsTrailByte(static_cast<unsigned char>(bytes[pos + 1]));
  return pair ? 2 : 1;
}

// The character of a four-byte sequence, when it is one that this codec
// writes back as the same four bytes.
std::optional<std::u16string> FourByteCharacter(std::string_view sequence, Iconv& decoder,
                                                Iconv& encoder) {
  const std::optional<std::string> utf16 = decoder.Convert(sequence);
  if (!utf16) return std::nullopt;
  std::u16string character = FromUtf16Le(*utf16);
  std::size_t lacking = 0;
  Utf16ToCp936(character, &lacking);
  if (lacking == 0) return std::nullopt;  // code page 936 writes it in its own bytes
  if (encoder.Convert(*utf16) != sequence) return std::nullopt;
  return character;
}

}  // namespace

bool HoldsFourByteSequences(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size(); pos += Cp936CharacterBytes(bytes, pos)) {
    if (IsFourByteSequence(bytes, pos)) return true;
  }
  return false;
}

std::u16string Gb18030ToUtf16(std::string_view bytes) {
  Iconv decoder("UTF-16LE", "GB18030");
  Iconv encoder("GB18030", "UTF-16LE");
  std::u16string text;
  text.reserve(bytes.size());
  std::size_t runStart = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (!IsFourByteSequence(bytes, pos)) {
      pos += Cp936CharacterBytes(bytes, pos);
      continue;
    }
    const std::string_view sequence = bytes.substr(pos, kFourBytes);
    if (const auto character = FourByteCharacter(sequence, decoder, encoder)) {
      text += Cp936ToUtf16(bytes.substr(runStart, pos - runStart));
      text += *character;
      runStart = pos + kFourBytes;
    }
    pos += kFourBytes;
  }
  text += Cp936ToUtf16(bytes.substr(runStart));
  return text;
}

std::string Utf16ToGb18030(std::u16string_view text, std::size_t* unmappable) {
  Iconv encoder("GB18030", "UTF-16LE");
  std::size_t missing = 0;
  std::string bytes = Utf16ToCp936(text, [&](char32_t codePoint, std::string& out) {
    std::u16string character;
    AppendUtf16(character, codePoint);
    if (const std::optional<std::string> written = encoder.Convert(ToUtf16Le(character))) {
      out += *written;
    } else {
      out += '?';
      ++missing;
    }
  });
  if (unmappable) *unmappable += missing;
  return bytes;
}

}  // namespace folio
