// Readers of the formats whose bytes a one-file book cannot take as they
// are: the page is drawn again from its own file, so that it shows exactly
// what the page file would.
#include "engine/image/ImageDecoding.h"

#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace folio {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Sets the reason only when the caller gave a place for it, and always returns nothing, so each
// check below fits on one line.
std::optional<Raster> Fail(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Little-endian, as BMP stores its fields; the caller must have checked that four bytes remain at
// `at`.
std::uint32_t U32(Bytes b, std::size_t at) {
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t U16(Bytes b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

}  // namespace

std::optional<Raster> DecodeBmp(Bytes file, std::string* why) {
  // 54 is the 14-byte file header plus the 40-byte info header, so every fixed field read below
  // lies inside the file.
  if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return Fail(why, "no BMP header");
  if (U32(file, 2) != file.size()) return Fail(why, "file size field is wrong");
  const std::uint32_t offset = U32(file, 10);
  const auto width = std::int32_t(U32(file, 18));
  const auto height = std::int32_t(U32(file, 22));
  // Only the layout EncodeBmp writes gets through: a 40-byte info header, one plane, 24 bits a
  // pixel and no compression.
  if (U32(file, 14) != 40 || U16(file, 26) != 1 || U16(file, 28) != 24 || U32(file, 30) != 0) {
    return Fail(why, "not a 24-bit BI_RGB bitmap with a 40-byte info header");
  }
  // A negative height would mean top-down rows, which this reader rejects.
  if (width <= 0 || height <= 0) return Fail(why, "not a bottom-up bitmap");
  // Rows pad to a multiple of 4 bytes: a width of 5 gives 15 bytes, padded to 16.
  const std::size_t stride = (std::size_t(width) * 3 + 3) / 4 * 4;
  // The data must end exactly at the file's end, which also keeps every row read below inside the
  // span.
  if (U32(file, 34) != stride * std::size_t(height) || offset + stride * height != file.size()) {
    return Fail(why, "pixel data size does not match padded rows");
  }
  Raster raster(width, height);
  for (int y = 0; y < height; ++y) {
    // Rows are stored bottom-up, so raster row 0 comes from the last stored row. Each pixel is
    // blue, green, red, hence bytes 2, 1, 0.
    const std::uint8_t* row = file.data() + offset + stride * std::size_t(height - 1 - y);
    for (int x = 0; x < width; ++x)
      raster.SetPixel(x, y, Rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]));
  }
  return raster;
}

namespace {

struct GifSource {
  Bytes file;
  std::size_t position = 0;
};

int ReadGif(GifFileType* gif, GifByteType* buffer, int length) {
  auto& source = *static_cast<GifSource*>(gif->UserData);
  // Near the end it copies fewer bytes than asked, and none once the position reaches the file's
  // size.
  const std::size_t count = std::min(std::size_t(length), source.file.size() - source.position);
  std::memcpy(buffer, source.file.data() + source.position, count);
  source.position += count;
  return int(count);
}

}  // namespace

std::optional<Raster> DecodeGif(Bytes file, std::string* why) {
  GifSource source{file};
  int error = 0;
  const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
      DGifOpen(&source, ReadGif, &error), [](GifFileType* g) { DGifCloseFile(g, nullptr); });
  if (!gif) return Fail(why, GifErrorString(error));
  // Reads every frame and decompresses its indices into SavedImages.
  if (DGifSlurp(gif.get()) != GIF_OK) return Fail(why, GifErrorString(gif->Error));
  // Animated GIFs and GIFs with no image are both turned away.
  if (gif->ImageCount != 1) return Fail(why, "not exactly one image");
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's local colour map wins over the global one.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) return Fail(why, "no colour map");
  // With the frame covering the whole screen, RasterBits holds exactly SWidth × SHeight indices,
  // which the loop walks row by row.
  if (frame.ImageDesc.Left != 0 || frame.ImageDesc.Top != 0 ||
      frame.ImageDesc.Width != gif->SWidth || frame.ImageDesc.Height != gif->SHeight) {
    return Fail(why, "the image does not cover the screen");
  }
  Raster raster(gif->SWidth, gif->SHeight);
  const GifByteType* index = frame.RasterBits;
  for (int y = 0; y < raster.Height(); ++y) {
    for (int x = 0; x < raster.Width(); ++x, ++index) {
      // A colour map can hold fewer than 256 entries, so each index is checked before it is looked
      // up.
      if (*index >= map->ColorCount) return Fail(why, "index outside the colour map");
      const GifColorType c = map->Colors[*index];
      raster.SetPixel(x, y, Rgb(c.Red, c.Green, c.Blue));
    }
  }
  return raster;
}

namespace {

struct TiffSource {
  Bytes file;
  toff_t position = 0;
};

TiffSource& SourceOf(thandle_t h) { return *static_cast<TiffSource*>(h); }

tmsize_t ReadTiff(thandle_t h, void* buffer, tmsize_t size) {
  TiffSource& s = SourceOf(h);
  // At or past the end, nothing is read.
  if (s.position >= s.file.size()) return 0;
  const std::size_t count = std::min(std::size_t(size), std::size_t(s.file.size() - s.position));
  std::memcpy(buffer, s.file.data() + s.position, count);
  s.position += count;
  return tmsize_t(count);
}
// The file is opened for reading only, so any write reports failure.
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t SeekTiff(thandle_t h, toff_t offset, int whence) {
  TiffSource& s = SourceOf(h);
  // SEEK_END counts from the span's size.
  s.position = whence == SEEK_SET   ? offset
               : whence == SEEK_CUR ? s.position + offset
                                    : s.file.size() + offset;
  return s.position;
}
int CloseTiff(thandle_t) { return 0; }
toff_t SizeTiff(thandle_t h) { return SourceOf(h).file.size(); }
// Returning 0 means nothing is mapped, so libtiff reads through ReadTiff instead.
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

}  // namespace

std::optional<Raster> DecodeTiff(Bytes file, std::string* why) {
  TiffSource source{file};
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(
      TIFFClientOpen("page", "r", &source, ReadTiff, NoWrite, SeekTiff, CloseTiff, SizeTiff, NoMap,
                     NoUnmap),
      TIFFClose);
  if (!tiff) return Fail(why, "libtiff cannot open it");
  // Multi-page TIFFs are refused.
  if (TIFFNumberOfDirectories(tiff.get()) != 1) return Fail(why, "not exactly one directory");
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  std::vector<std::uint32_t> abgr(std::size_t(width) * height);
  // libtiff converts any layout it supports into packed pixels with row 0 at the top, and the
  // final 0 makes it stop at the first error.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, abgr.data(), ORIENTATION_TOPLEFT, 0)) {
    return Fail(why, "libtiff cannot read the pixels");
  }
  Raster raster(static_cast<int>(width), static_cast<int>(height));
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t p = abgr[std::size_t(y) * width + x];
      // TIFFGetR, TIFFGetG and TIFFGetB unpack the channels, and alpha is dropped.
      raster.SetPixel(int(x), int(y), Rgb(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p)));
    }
  }
  return raster;
}

}  // namespace folio
