#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include "engine/image/GifLzw.h"
#include "engine/image/ImageEncoder.h"
#include "engine/image/IndexedImage.h"

namespace folio {
namespace {

// The format's sizes are 16-bit fields.
constexpr int kMaxSide = 65535;

struct GifSink {
  ImageBytes* out;
  bool outOfMemory;
};

int OnWrite(GifFileType* gif, const GifByteType* data, int length) {
  GifSink& sink = *static_cast<GifSink*>(gif->UserData);
  try {
    sink.out->insert(sink.out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    sink.outOfMemory = true;
    return 0;
  }
  return length;
}

// Closing also writes the trailer, so a successful encode closes by hand
// and this only cleans up after a failure.
struct GifCloser {
  void operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }
};
using GifWriter = std::unique_ptr<GifFileType, GifCloser>;

struct ColorMapFree {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};
using ColorMap = std::unique_ptr<ColorMapObject, ColorMapFree>;

// The format wants a power of two entries; the unused ones stay black.
ColorMap MakeColorMap(const std::vector<ColorRef>& palette) {
  const int bits = GifBitSize(int(palette.size()));
  ColorMap map(GifMakeMapObject(1 << bits, nullptr));
  if (!map) throw std::bad_alloc();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    map->Colors[i] = {RedOf(palette[i]), GreenOf(palette[i]), BlueOf(palette[i])};
  }
  return map;
}

Error GifError(int code) { return Error{std::string("GIF 编码失败：") + GifErrorString(code)}; }

bool WriteImage(GifFileType* gif, const IndexedImage& image) {
  const ColorMap map = MakeColorMap(image.palette);
  if (EGifPutScreenDesc(gif, image.width, image.height, map->BitsPerPixel, 0, map.get()) !=
          GIF_OK ||
      EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) != GIF_OK) {
    return false;
  }
  // The pixels go to giflib already compressed, in the way it offers for
  // copying an image's data: its own compressor looks every pixel up in a
  // hash table, which took over half of a page's time. The codes are the same.
  // The format's smallest code size is 2, as in giflib's, even for 2 colours.
  const int codeSize = std::max(2, map->BitsPerPixel);
  const std::vector<std::uint8_t> blocks = GifLzwBlocks(image.indices, codeSize);
  for (std::size_t at = 0; at < blocks.size(); at += std::size_t{blocks[at]} + 1) {
    if (EGifPutCodeNext(gif, &blocks[at]) != GIF_OK) return false;
  }
  return EGifPutCodeNext(gif, nullptr) == GIF_OK;
}

}  // namespace

Result<ImageBytes> EncodeGif(const Raster& raster) {
  if (raster.Width() > kMaxSide || raster.Height() > kMaxSide) {
    return Error{"图片太大，GIF 图片的宽和高最多 65535 像素"};
  }
  const IndexedImage image = ToIndexedImage(raster);
  ImageBytes out;
  GifSink sink{&out, false};
  int code = E_GIF_SUCCEEDED;
  GifWriter gif(EGifOpen(&sink, OnWrite, &code));
  if (!gif) return GifError(code);
  EGifSetGifVersion(gif.get(), true);
  const bool written = WriteImage(gif.get(), image);
  code = gif->Error;
  if (written && EGifCloseFile(gif.release(), &code) == GIF_OK && !sink.outOfMemory) return out;
  if (sink.outOfMemory) throw std::bad_alloc();
  return GifError(code);
}

}  // namespace folio
