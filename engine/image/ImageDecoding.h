#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/draw/Raster.h"

namespace folio {

// The pixels of a page file the engine's encoders wrote, read back through
// the format's own library (BMP through a parse of our own, since its
// encoder is ours too). Empty when the bytes are not a well-formed file of
// that format; `why` then says what was wrong, in the library's words.
std::optional<Raster> DecodeBmp(std::span<const std::uint8_t> file, std::string* why = nullptr);
std::optional<Raster> DecodeGif(std::span<const std::uint8_t> file, std::string* why = nullptr);
std::optional<Raster> DecodeTiff(std::span<const std::uint8_t> file, std::string* why = nullptr);

}  // namespace folio
