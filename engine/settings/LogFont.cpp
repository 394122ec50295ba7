#include "engine/settings/LogFont.h"

#include <algorithm>

namespace folio {

namespace {

// Bytes of the UTF-8 character whose first byte is `lead`: continuation
// bytes follow it; a stray one stands alone.
std::size_t Utf8CharacterBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string FitFaceName(std::string_view utf8Name) {
  std::size_t end = 0;
  std::size_t recordBytes = 0;
  while (end < utf8Name.size()) {
    const auto lead = static_cast<unsigned char>(utf8Name[end]);
    const std::size_t bytes = std::min(Utf8CharacterBytes(lead), utf8Name.size() - end);
    recordBytes += lead < 0x80 ? 1 : 2;
    if (recordBytes > kMaxFaceNameBytes) break;
    end += bytes;
  }
  return std::string(utf8Name.substr(0, end));
}

}  // namespace folio
