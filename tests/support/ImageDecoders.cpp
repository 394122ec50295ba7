/*
 * Decodes JPEG files through libjpeg-turbo and PNG files through libpng into Rasters, and measures
 * how far two rasters lie apart. Each decoder reads the file's header first to size a Raster, then
 * decodes straight into its rows using the raster's own row stride. Any failure returns nothing
 * and, through Fail, hands the library's message to the caller's optional `why`.
 */
#include "support/ImageDecoders.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace folio::test {
namespace {

// Writes the reason only when the caller gave a place for it, and always returns empty so that a
// decoder can return its result directly.
std::optional<Raster> Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::optional<Raster> DecodeJpeg(Bytes file, std::string* why) {
  // The handle is released by tjDestroy on every return, failed decodes included.
  const std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), file.data(), file.size(), &width, &height, &subsampling,
                          &colorspace) != 0) {
    return Fail(why, tjGetErrorStr2(tj.get()));
  }
  Raster raster(width, height);
  if (tjDecompress2(tj.get(), file.data(), file.size(), raster.Row(0), width,
                    int(raster.RowBytes()), height, TJPF_BGRX, 0) != 0) {
    return Fail(why, tjGetErrorStr2(tj.get()));
  }
  // The unused byte is whatever the decoder left; PixelAt ignores it.
  return raster;
}

std::optional<Raster> DecodePng(Bytes file, std::string* why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    return Fail(why, image.message);
  }
  // Set between begin and finish, so libpng converts grey, palette or alpha files alike into
  // four-byte BGRA pixels.
  image.format = PNG_FORMAT_BGRA;
  Raster raster(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!png_image_finish_read(&image, nullptr, raster.Row(0), int(raster.RowBytes()), nullptr)) {
    return Fail(why, image.message);
  }
  return raster;
}

// Only a's width and height are walked, and b is read at the same coordinates.
Difference Compare(const Raster& a, const Raster& b) {
  Difference d;
  std::uint64_t sum = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      const ColorRef p = a.PixelAt(x, y), q = b.PixelAt(x, y);
      for (const int diff : {std::abs(RedOf(p) - RedOf(q)), std::abs(GreenOf(p) - GreenOf(q)),
                             std::abs(BlueOf(p) - BlueOf(q))}) {
        d.largest = std::max(d.largest, diff);
        sum += std::uint64_t(diff);
      }
    }
  }
  // The mean is over three channels per pixel: for a 2×1 pair differing by (10,0,0) and (0,0,2),
  // the sum is 12 and the mean is 12/6 = 2, while largest is 10.
  d.mean = double(sum) / (3.0 * a.Width() * a.Height());
  return d;
}

}  // namespace folio::test
