// Any bytes survive the trip to Unicode and back unchanged, whichever form of
// Unicode carries them, and nothing on the way counts as unmappable.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/encoding/Cp936Codec.h"
#include "fuzz/FuzzCheck.h"

using folio::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::size_t unmappable = 0;
  Require(folio::Utf16ToCp936(folio::Cp936ToUtf16(bytes), &unmappable) == bytes,
          "UTF-16 round trip is the identity");
  Require(folio::Utf8ToCp936(folio::Cp936ToUtf8(bytes), &unmappable) == bytes,
          "UTF-8 round trip is the identity");
  Require(unmappable == 0, "escaped bytes are never unmappable");

  // The same bytes as UTF-8 someone typed: converted whatever they hold, with
  // at most one "?" for each byte.
  std::size_t lost = 0;
  const std::string typed = folio::Utf8ToCp936(bytes, &lost);
  Require(lost <= size, "no more unmappable characters than bytes");
  Require(typed.size() <= 2 * size, "no character grows beyond two bytes per byte");
  return 0;
}
