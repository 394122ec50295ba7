#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/draw/Raster.h"
#include "engine/image/ImageFormat.h"
#include "engine/settings/Result.h"

namespace folio {

// An encoded image file, whole, ready to be written in one go.
using ImageBytes = std::vector<std::uint8_t>;

// The raster as a file of the given format, opaque, at the raster's size.
// Encoders keep no state between calls and may run on several threads at
// once. A failure carries the codec library's reason.
Result<ImageBytes> EncodeImage(const Raster& raster, ImageFormat format);

// What turns a run's pages into file bytes: EncodeImage, or in tests an
// encoder that gives up or throws after some pictures. Called from any of
// the run's threads at once.
using PageEncoder = std::function<Result<ImageBytes>(const Raster& raster, ImageFormat format)>;

// The encoders one by one. Each picks the settings that keep small Chinese
// text legible on a phone at a modest file size.
Result<ImageBytes> EncodeBmp(const Raster& raster);
Result<ImageBytes> EncodeJpeg(const Raster& raster);
Result<ImageBytes> EncodeGif(const Raster& raster);
Result<ImageBytes> EncodeTiff(const Raster& raster);
Result<ImageBytes> EncodePng(const Raster& raster);

}  // namespace folio
