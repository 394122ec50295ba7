#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/draw/Raster.h"

namespace folio::test {

// Decoders for checking what the encoders wrote, each through the format's
// own library (BMP through a parse of our own). Empty when the bytes are not
// a well-formed file of that format; `why` then says what was wrong.
using Bytes = std::span<const std::uint8_t>;

std::optional<Raster> DecodeBmp(Bytes file, std::string* why = nullptr);
std::optional<Raster> DecodeJpeg(Bytes file, std::string* why = nullptr);
std::optional<Raster> DecodeGif(Bytes file, std::string* why = nullptr);
std::optional<Raster> DecodeTiff(Bytes file, std::string* why = nullptr);
std::optional<Raster> DecodePng(Bytes file, std::string* why = nullptr);

// How far two rasters of the same size lie apart, over every channel of
// every pixel.
struct Difference {
  int largest = 0;
  double mean = 0;
};
Difference Compare(const Raster& a, const Raster& b);

}  // namespace folio::test
