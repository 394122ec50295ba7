/*
 * Shortens a CP936 face name to whole characters within kMaxFaceNameBytes.
 */
#include "engine/font/LogFont.h"

#include "engine/encoding/Cp936.h"

namespace folio {

std::string FitFaceName(std::string_view cp936Name) {
  std::size_t end = 0;
  while (end < cp936Name.size()) {
    const std::size_t next = end + CharacterBytes(cp936Name, end);
    // A character that would cross the limit is dropped whole, never split.
    if (next > kMaxFaceNameBytes) break;
    end = next;
  }
  return std::string(cp936Name.substr(0, end));
}

}  // namespace folio
