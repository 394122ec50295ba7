#pragma once

#include <string>

#include "engine/disk/FileSystem.h"
#include "engine/draw/Raster.h"
#include "engine/image/ImageEncoder.h"
#include "engine/settings/Result.h"

namespace folio {

// Whether a page file at `path` can be written: its extension names a format
// with an encoder. The refusal lists the formats that work.
Status CheckEncoder(const std::string& path);

// The page as the bytes of the file at `path`: SavePage without the write,
// for runs that encode on several threads and write in order. A failure
// names `path`, or the one-file book `bookFile` that the page goes into
// instead when there is one.
Result<ImageBytes> EncodePage(const Raster& raster, const std::string& path,
                              const PageEncoder& encoder = EncodeImage,
                              const std::string& bookFile = {});

// Writes the page's raster as an image file at `path`, in
// the format its extension names (see FindImageFormat). A file already there
// is replaced; on any failure nothing new is left under `path`. Fails, with
// nothing written, for an extension without an encoder, and when encoding or
// writing fails; the message names the format or the path and the reason.
Status SavePage(const Raster& raster, const std::string& path,
                FileSystem& files = LocalFileSystem());

}  // namespace folio
