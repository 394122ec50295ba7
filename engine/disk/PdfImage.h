#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/image/ImageFormat.h"
#include "engine/settings/Result.h"

namespace folio {

// A page picture as a PDF image: its size, its colours and the stream of
// its samples with the filter that reads them, in PDF syntax. A JPEG goes
// in as it is (DCTDecode: no second encoding, no second loss); a PNG's
// deflated rows too, the PNG predictors read by FlateDecode; a BMP, GIF or
// TIFF page is read back and deflated, every pixel as its file has it.
struct PdfImage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string colorSpace;  // "/DeviceRGB", "/DeviceGray" or "[/Indexed ...]"
  int bitsPerComponent = 8;
  std::string filter;       // "/DCTDecode" or "/FlateDecode"
  std::string decodeParms;  // empty, or the predictor's dictionary
  std::vector<std::uint8_t> samples;
};

// The picture in `file`, a page file of `format` as the engine's encoders
// write it; why it cannot be read, in words, otherwise.
Result<PdfImage> PdfImageOf(std::span<const std::uint8_t> file, ImageFormat format);

}  // namespace folio
