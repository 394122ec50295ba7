#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace folio {

// The image formats a page can be stored in, in the order their encoders are
// searched.
enum class ImageFormat { kBmp, kJpeg, kGif, kTiff, kPng };

// The extension of an engine path: from its last "." to the
// end, dot included. Empty when there is no dot, or when a "\", "/" or space
// follows the dot, since then the dot belongs to a folder or a word, not to
// the file's type.
std::string_view PathExtension(std::string_view path);

// The format whose encoder writes files with the path's extension, compared
// without regard to letter case; none for an unknown extension (".Emf",
// ".Wmf", ".Exif" among them) or a path without one.
std::optional<ImageFormat> FindImageFormat(std::string_view path);

// The format's common name, as users know it: "JPEG", "PNG", ...
std::string_view ImageFormatName(ImageFormat format);

// Every extension an encoder accepts, in search order: ".BMP .DIB ... .PNG".
std::string KnownImageExtensions();

}  // namespace folio
