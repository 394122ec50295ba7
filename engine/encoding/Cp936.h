#pragma once

#include <cstddef>
#include <string_view>

namespace folio {

// Byte classes of code page 936. A lead byte starts a two-byte character whose
// trail byte lies in 0x40..0xFE (0x7F excluded), so a trail byte may be ASCII.

constexpr bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

constexpr bool IsTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Bytes of the character that starts at `pos`: 2 for a lead byte with a byte
// after it, otherwise 1. This is how text is walked character by character.
constexpr std::size_t CharacterBytes(std::string_view text, std::size_t pos) {
  return IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

}  // namespace folio
