/*
 * Hands the raster to the encoder for the requested format and returns that encoder's bytes or
 * failure unchanged.
 */
#include "engine/image/ImageEncoder.h"

namespace folio {

Result<ImageBytes> EncodeImage(const Raster& raster, ImageFormat format) {
  switch (format) {
    case ImageFormat::kBmp:
      return EncodeBmp(raster);
    case ImageFormat::kJpeg:
      return EncodeJpeg(raster);
    case ImageFormat::kGif:
      return EncodeGif(raster);
    case ImageFormat::kTiff:
      return EncodeTiff(raster);
    case ImageFormat::kPng:
      return EncodePng(raster);
  }
  // Reached only for a format value outside the enum's five named ones.
  return Error{"未知的图片格式"};
}

}  // namespace folio
