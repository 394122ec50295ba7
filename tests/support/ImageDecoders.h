#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/draw/Raster.h"
#include "engine/image/ImageDecoding.h"

namespace folio::test {

// Decoders for checking what the encoders wrote, each through the format's
// own library. Empty when the bytes are not a well-formed file of that
// format; `why` then says what was wrong. BMP, GIF and TIFF are the engine's
// own readers (the PDF book draws those pages from them).
using Bytes = std::span<const std::uint8_t>;

using folio::DecodeBmp;
using folio::DecodeGif;
using folio::DecodeTiff;
std::optional<Raster> DecodeJpeg(Bytes file, std::string* why = nullptr);
std::optional<Raster> DecodePng(Bytes file, std::string* why = nullptr);

// How far two rasters of the same size lie apart, over every channel of
// every pixel.
struct Difference {
  int largest = 0;
  double mean = 0;
};
Difference Compare(const Raster& a, const Raster& b);

}  // namespace folio::test
