#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/image/ImageEncoder.h"

namespace folio {
namespace {

// A text page is long runs of paper with strokes of ink, which deflate finds
// as they are; the row filters made for photographs only turn those runs into
// noise (a 176 x 224 page of 12-pixel text: 6.9 KB unfiltered against 7.9 KB
// with adaptive filters). zlib's level 6 takes 2.6 ms for it, level 3 makes it
// 27% bigger for 1.5 ms less, level 9 saves 18% for 16 times the time.
constexpr int kZlibLevel = 6;
constexpr int kRowFilters = PNG_FILTER_NONE;

// Where libpng's output and its complaints go. Plain data only: libpng
// leaves by longjmp, which must not skip a destructor.
struct PngSink {
  ImageBytes* out;
  bool outOfMemory;
  char reason[256];
};

PngSink& SinkOf(png_structp png) { return *static_cast<PngSink*>(png_get_error_ptr(png)); }

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  PngSink& sink = SinkOf(png);
  std::strncpy(sink.reason, message, sizeof sink.reason - 1);
  sink.reason[sizeof sink.reason - 1] = '\0';
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  PngSink& sink = SinkOf(png);
  try {
    sink.out->insert(sink.out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    sink.outOfMemory = true;
  }
  // Outside the handler, so that the jump leaves no exception in flight.
  if (sink.outOfMemory) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

// Owns the write and info structs, so every way out frees them.
class PngWriter {
 public:
  explicit PngWriter(PngSink& sink)
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, OnError, OnWarning)),
        info_(png_ ? png_create_info_struct(png_) : nullptr) {}
  ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_;
};

// A page without colour goes out as one grey channel: the same picture in a
// third of the bytes, which deflate then also takes a third of the time for.
// `greyRow` holds one row of it.
bool WriteRows(png_structp png, png_infop info, const Raster& raster, png_bytep greyRow) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, png_get_error_ptr(png), OnWrite, OnFlush);
  png_set_IHDR(png, info, png_uint_32(raster.Width()), png_uint_32(raster.Height()), 8,
               greyRow ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, kZlibLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, kRowFilters);
  png_write_info(png, info);
  if (greyRow) {
    for (int y = 0; y < raster.Height(); ++y) {
      const std::uint8_t* pixel = raster.Row(y);
      for (int x = 0; x < raster.Width(); ++x) greyRow[x] = pixel[x * Raster::kBytesPerPixel];
      png_write_row(png, greyRow);
    }
  } else {
    // The raster's pixels are blue, green, red and a byte to drop.
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < raster.Height(); ++y) png_write_row(png, raster.Row(y));
  }
  png_write_end(png, info);
  return true;
}

}  // namespace

Result<ImageBytes> EncodePng(const Raster& raster) {
  ImageBytes out;
  PngSink sink{&out, false, "out of memory"};
  PngWriter writer(sink);
  if (!writer.Png() || !writer.Info()) return Error{"PNG 编码失败：无法启动 libpng"};
  std::vector<png_byte> greyRow(raster.IsGrey() ? std::size_t(raster.Width()) : 0);
  if (!WriteRows(writer.Png(), writer.Info(), raster, greyRow.empty() ? nullptr : greyRow.data())) {
    if (sink.outOfMemory) throw std::bad_alloc();
    return Error{std::string("PNG 编码失败：") + sink.reason};
  }
  return out;
}

}  // namespace folio
