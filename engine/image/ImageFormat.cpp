#include "engine/image/ImageFormat.h"

#include <algorithm>
#include <array>

namespace folio {
namespace {

struct Encoder {
  ImageFormat format;
  std::string_view name;
  std::array<std::string_view, 4> extensions;  // unused places empty
};

// The same encoders and extensions, in the same order, as the Windows
// picture encoders that the first versions of the program relied on, so
// that a book made there with a typed format comes out here the same.
constexpr std::array<Encoder, 5> kEncoders = {{
    {ImageFormat::kBmp, "BMP", {".BMP", ".DIB", ".RLE"}},
    {ImageFormat::kJpeg, "JPEG", {".JPG", ".JPEG", ".JPE", ".JFIF"}},
    {ImageFormat::kGif, "GIF", {".GIF"}},
    {ImageFormat::kTiff, "TIFF", {".TIF", ".TIFF"}},
    {ImageFormat::kPng, "PNG", {".PNG"}},
}};

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

}  // namespace

std::string_view PathExtension(std::string_view path) {
  // Byte by byte: paths are UTF-8, whose characters hold no ASCII byte.
  std::size_t dot = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '.') {
      dot = i;
    } else if (dot != std::string_view::npos && (c == '\\' || c == '/' || c == ' ')) {
      dot = std::string_view::npos;
    }
  }
  return dot == std::string_view::npos ? std::string_view() : path.substr(dot);
}

std::optional<ImageFormat> FindImageFormat(std::string_view path) {
  const std::string_view extension = PathExtension(path);
  if (extension.empty()) return std::nullopt;
  for (const Encoder& encoder : kEncoders) {
    for (const std::string_view known : encoder.extensions) {
      if (!known.empty() && EqualIgnoringCase(extension, known)) return encoder.format;
    }
  }
  return std::nullopt;
}

std::string_view ImageFormatName(ImageFormat format) {
  for (const Encoder& encoder : kEncoders) {
    if (encoder.format == format) return encoder.name;
  }
  return "?";
}

std::string KnownImageExtensions() {
  std::string list;
  for (const Encoder& encoder : kEncoders) {
    for (const std::string_view known : encoder.extensions) {
      if (known.empty()) continue;
      if (!list.empty()) list += ' ';
      list += known;
    }
  }
  return list;
}

}  // namespace folio
