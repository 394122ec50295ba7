/*
 * Checks how image paths map to formats: PathExtension returns the final extension including its
 * dot, FindImageFormat matches it to a format whatever its letter case or gives none, and the
 * extension list and format names are fixed strings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/image/ImageFormat.h"

namespace folio {
namespace {

TEST(ImageFormat, PathExtension) {
  struct Case {
    std::string path;
    std::string extension;
  } cases[] = {
      {"book//1//000001.Jpg", ".Jpg"},
      {"a.tar.gz", ".gz"},
      {"000001jpg", ""},
      {"a.b\\c", ""},
      {"a. jpg", ""},
      {"a.jpg ", ""},
      {"book.v2/000001", ""},
      {"book.v2/000001.Png", ".Png"},
      {"000001.", "."},
      {".Gif", ".Gif"},
      {"", ""},
      {"书/a.书", ".书"},
  };
  // A dot before the last slash or backslash gives no extension, and so does an extension holding
  // a space; a lone trailing dot comes back as ".".
  for (const Case& c : cases) EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
}

TEST(ImageFormat, EncoderByExtension) {
  using F = ImageFormat;
  struct Case {
    std::string path;
    std::optional<ImageFormat> format;
  } cases[] = {
      {"x.Jpg", F::kJpeg},         {"x.jpeg", F::kJpeg},     {"x.JPE", F::kJpeg},
      {"x.JFIF", F::kJpeg},        {"x.Bmp", F::kBmp},       {"x.dib", F::kBmp},
      {"x.RLE", F::kBmp},          {"x.Gif", F::kGif},       {"x.tif", F::kTiff},
      {"x.Tiff", F::kTiff},        {"x.Png", F::kPng},       {"x.pNg", F::kPng},
      {"x.Emf", std::nullopt},     {"x.Exif", std::nullopt}, {"x.Wmf", std::nullopt},
      {"000001jpg", std::nullopt}, {"a.b\\c", std::nullopt}, {"a. jpg", std::nullopt},
      {"x.jpgx", std::nullopt},    {"x.jp", std::nullopt},   {"x.", std::nullopt},
      {"x.Jpg.tmp", std::nullopt}, {"x.tmp.Jpg", F::kJpeg},
  };
  // Only the last extension counts, so x.Jpg.tmp has no format, and Emf, Exif and Wmf get none.
  for (const Case& c : cases) EXPECT_EQ(FindImageFormat(c.path), c.format) << c.path;
}

TEST(ImageFormat, NamesAndExtensionListFollowTheSearchOrder) {
  EXPECT_EQ(KnownImageExtensions(), ".BMP .DIB .RLE .JPG .JPEG .JPE .JFIF .GIF .TIF .TIFF .PNG");
  EXPECT_EQ(ImageFormatName(ImageFormat::kJpeg), "JPEG");
  EXPECT_EQ(ImageFormatName(ImageFormat::kTiff), "TIFF");
}

}  // namespace
}  // namespace folio
