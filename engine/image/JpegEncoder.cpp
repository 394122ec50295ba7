#include <turbojpeg.h>

#include <memory>
#include <string>

#include "engine/image/ImageEncoder.h"

namespace folio {
namespace {

// Strokes of 12-pixel Chinese glyphs are one pixel wide. Colour kept at full
// resolution (4:4:4) keeps red or blue strokes their colour; 4:2:0 halves it
// and turns them dark and the paper around them tinted. Quality 90 leaves no
// visible ringing in the cells, which 75 and 85 do. A page of black text
// comes to about 35 KB, coloured text on coloured paper about 60 KB.
// A page without colour (grey text on grey paper, the usual black on white)
// is written with its one channel: the same picture at a third of the work.
constexpr int kQuality = 90;

int SubsamplingFor(const Raster& raster) { return raster.IsGrey() ? TJSAMP_GRAY : TJSAMP_444; }

struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjCompressor = std::unique_ptr<void, TjDestroy>;

Error JpegError(const std::string& reason) { return Error{"JPEG 编码失败：" + reason}; }

// Each thread keeps its compressor and a worst-case output buffer from page
// to page: made afresh, they cost more than the encoding of a small page
// (the buffer alone is twice the picture, zeroed and faulted in each time).
struct JpegWorkspace {
  TjCompressor compressor{tjInitCompress()};
  std::unique_ptr<unsigned char[]> buffer;
  unsigned long capacity = 0;

  unsigned char* BufferOf(unsigned long size) {
    if (size > capacity) {
      buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
      capacity = size;
    }
    return buffer.get();
  }
};

}  // namespace

Result<ImageBytes> EncodeJpeg(const Raster& raster) {
  thread_local JpegWorkspace workspace;
  if (!workspace.compressor) return JpegError(tjGetErrorStr2(nullptr));

  const int subsampling = SubsamplingFor(raster);
  const unsigned long capacity = tjBufSize(raster.Width(), raster.Height(), subsampling);
  if (capacity == static_cast<unsigned long>(-1)) return JpegError(tjGetErrorStr2(nullptr));
  // NOREALLOC: the output goes straight into our buffer, sized for the worst
  // case, so that the library never allocates one of its own.
  unsigned char* buffer = workspace.BufferOf(capacity);
  unsigned long size = capacity;
  if (tjCompress2(workspace.compressor.get(), raster.Row(0), raster.Width(), int(raster.RowBytes()),
                  raster.Height(), TJPF_BGRX, &buffer, &size, subsampling, kQuality,
                  TJFLAG_NOREALLOC) != 0) {
    return JpegError(tjGetErrorStr2(workspace.compressor.get()));
  }
  return ImageBytes(buffer, buffer + size);
}

}  // namespace folio
