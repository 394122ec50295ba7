// PNG written chunk by chunk: the signature, IHDR, PLTE for a palette, IDAT
// and IEND. The rows take the smallest lossless form the page needs: a
// palette of 1, 2, 4 or 8 bits a pixel, 8-bit grey or 8-bit RGB, forms that
// every PNG reader decodes. libdeflate deflates them; libpng cannot be given
// another deflater than zlib, which took 93 % of the time of a book of pages.
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/ImageEncoder.h"
#include "engine/image/IndexedImage.h"

namespace folio {
namespace {

// libdeflate's fastest level. Measured on 红楼梦's pages (176 x 224, rows
// unfiltered), bytes a page and deflate's time:
//   default font, 2 colours at 1 bit: level 1 3471 B 33 us, 6 3451 B 60 us, 9 3446 B 104 us
//   黑体, 256 greys at 8 bits: level 1 15181 B 220 us, 4 15004 B 320 us, 6 14652 B 450 us
// Higher levels save 0.6 % on a default page and under 4 % on a smooth one
// for twice the time and more; zlib's level 6 made the default page 4680 B.
constexpr int kDeflateLevel = 1;

constexpr int kMaxPaletteColours = 256;
constexpr std::size_t kMaxChunkBytes = 0x7FFFFFFF;

// The header's colour types that pages are written in.
enum class ColourType : std::uint8_t { kGrey = 0, kRgb = 2, kPalette = 3 };

struct RowForm {
  ColourType colourType;
  int bitDepth;

  std::size_t RowBytes(int width) const {
    const int samples = colourType == ColourType::kRgb ? 3 : 1;
    return (std::size_t(width) * std::size_t(samples * bitDepth) + 7) / 8;
  }
};

// The fewest bits a pixel that keep every colour: palette indices, except
// that 17 to 256 greys go out as the grey levels themselves, as small as
// their indices and with no palette to read.
RowForm FormFor(const IndexedImage& image) {
  const std::size_t count = image.palette.size();
  if (count <= 2) return {ColourType::kPalette, 1};
  if (count <= 4) return {ColourType::kPalette, 2};
  if (count <= 16) return {ColourType::kPalette, 4};
  if (std::all_of(image.palette.begin(), image.palette.end(), IsGreyColor)) {
    return {ColourType::kGrey, 8};
  }
  return {ColourType::kPalette, 8};
}

// The rows as deflate takes them: each a filter byte, 0 (none), then its
// samples. A text page is long runs of paper between strokes of ink, which
// deflate finds as they are; the filters made for photographs only turn the
// runs into noise (a page of 256 greys: 15.1 KB unfiltered, 16.9 KB with
// "sub" and 17.9 KB with "up" on every row).
class Scanlines {
 public:
  Scanlines(std::vector<std::uint8_t>& bytes, std::size_t rowBytes, int height)
      : bytes_(bytes), rowBytes_(rowBytes) {
    bytes_.assign((1 + rowBytes) * std::size_t(height), 0);
  }

  std::uint8_t* Row(int y) { return bytes_.data() + std::size_t(y) * (1 + rowBytes_) + 1; }

 private:
  std::vector<std::uint8_t>& bytes_;
  std::size_t rowBytes_;
};

void PackIndices(const IndexedImage& image, int bitDepth, Scanlines& rows) {
  for (int y = 0; y < image.height; ++y) {
    PackIndexRow(image.indices.data() + std::size_t(y) * std::size_t(image.width), image.width,
                 bitDepth, rows.Row(y));
  }
}

void CopyIndices(const IndexedImage& image, Scanlines& rows) {
  const std::uint8_t* index = image.indices.data();
  for (int y = 0; y < image.height; ++y, index += image.width) {
    std::copy(index, index + image.width, rows.Row(y));
  }
}

void GreyLevels(const IndexedImage& image, Scanlines& rows) {
  std::array<std::uint8_t, kMaxPaletteColours> levelOf{};
  std::transform(image.palette.begin(), image.palette.end(), levelOf.begin(), RedOf);
  const std::uint8_t* index = image.indices.data();
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* out = rows.Row(y);
    for (int x = 0; x < image.width; ++x) out[x] = levelOf[*index++];
  }
}

void RgbSamples(const Raster& raster, Scanlines& rows) {
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* pixel = raster.Row(y);  // blue, green, red, unused
    std::uint8_t* out = rows.Row(y);
    for (int x = 0; x < raster.Width(); ++x, pixel += Raster::kBytesPerPixel, out += 3) {
      out[0] = pixel[2];
      out[1] = pixel[1];
      out[2] = pixel[0];
    }
  }
}

// Kept by each thread from page to page: pages are all of one size, and
// fetching fresh memory for each would cost more than filling it.
struct ThreadBuffers {
  std::vector<std::uint8_t> scanlines;
  std::vector<std::uint8_t> deflated;
};

ThreadBuffers& Buffers() {
  thread_local ThreadBuffers buffers;
  return buffers;
}

// Fills the scanlines and says how they are stored; `palette` becomes the
// palette they index, if any.
RowForm MakeScanlines(const Raster& raster, ThreadBuffers& buffers,
                      std::vector<ColorRef>& palette) {
  const std::optional<IndexedImage> exact = ToExactIndexedImage(raster, kMaxPaletteColours);
  if (!exact) {
    const RowForm rgb{ColourType::kRgb, 8};
    Scanlines rows(buffers.scanlines, rgb.RowBytes(raster.Width()), raster.Height());
    RgbSamples(raster, rows);
    return rgb;
  }
  const IndexedImage& image = *exact;
  palette = image.palette;
  const RowForm form = FormFor(image);
  Scanlines rows(buffers.scanlines, form.RowBytes(image.width), image.height);
  if (form.colourType == ColourType::kGrey) {
    GreyLevels(image, rows);
  } else if (form.bitDepth == 8) {
    CopyIndices(image, rows);
  } else {
    PackIndices(image, form.bitDepth, rows);
  }
  return form;
}

struct CompressorFree {
  void operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
  }
};

// One compressor a thread: libdeflate's may not be shared between threads,
// and making one costs more than deflating a page.
libdeflate_compressor& ThreadCompressor() {
  thread_local std::unique_ptr<libdeflate_compressor, CompressorFree> compressor;
  // The level is a valid one, so no compressor means no memory for it.
  if (!compressor) compressor.reset(libdeflate_alloc_compressor(kDeflateLevel));
  if (!compressor) throw std::bad_alloc();
  return *compressor;
}

// The scanlines as the zlib stream that IDAT holds; false when libdeflate
// does not finish within its own bound.
bool Deflate(const std::vector<std::uint8_t>& scanlines, std::vector<std::uint8_t>& deflated) {
  libdeflate_compressor& compressor = ThreadCompressor();
  deflated.resize(libdeflate_zlib_compress_bound(&compressor, scanlines.size()));
  const std::size_t size = libdeflate_zlib_compress(&compressor, scanlines.data(), scanlines.size(),
                                                    deflated.data(), deflated.size());
  deflated.resize(size);
  return size != 0;
}

void PutU32(ImageBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(value >> shift));
}

// Length, type, data and the CRC-32 of type and data.
void PutChunk(ImageBytes& out, const char (&type)[5], std::span<const std::uint8_t> data) {
  PutU32(out, std::uint32_t(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, libdeflate_crc32(0, out.data() + typeAt, out.size() - typeAt));
}

void PutHeader(ImageBytes& out, const Raster& raster, RowForm form) {
  ImageBytes header;
  PutU32(header, std::uint32_t(raster.Width()));
  PutU32(header, std::uint32_t(raster.Height()));
  header.push_back(std::uint8_t(form.bitDepth));
  header.push_back(std::uint8_t(form.colourType));
  header.push_back(0);  // deflate
  header.push_back(0);  // the five row filters
  header.push_back(0);  // not interlaced
  PutChunk(out, "IHDR", header);
}

void PutPalette(ImageBytes& out, const std::vector<ColorRef>& palette) {
  ImageBytes entries;
  for (const ColorRef colour : palette) {
    entries.insert(entries.end(), {RedOf(colour), GreenOf(colour), BlueOf(colour)});
  }
  PutChunk(out, "PLTE", entries);
}

// A chunk holds less than 2 GB; a raster whose rows deflate to more goes
// out in several IDAT chunks, which readers join.
void PutImageData(ImageBytes& out, std::span<const std::uint8_t> deflated) {
  do {
    const std::size_t size = std::min(deflated.size(), kMaxChunkBytes);
    PutChunk(out, "IDAT", deflated.first(size));
    deflated = deflated.subspan(size);
  } while (!deflated.empty());
}

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrameBytes = 12;  // length, type and CRC
constexpr std::size_t kHeaderBytes = 13;

}  // namespace

Result<ImageBytes> EncodePng(const Raster& raster) {
  ThreadBuffers& buffers = Buffers();
  std::vector<ColorRef> palette;
  const RowForm form = MakeScanlines(raster, buffers, palette);
  if (!Deflate(buffers.scanlines, buffers.deflated)) {
    return Error{"PNG 编码失败：libdeflate 压缩后的数据超出了它自己算出的上限"};
  }
  const bool isPalette = form.colourType == ColourType::kPalette;
  ImageBytes out(std::begin(kSignature), std::end(kSignature));
  out.reserve(out.size() + kChunkFrameBytes + kHeaderBytes +
              (isPalette ? kChunkFrameBytes + 3 * palette.size() : 0) + kChunkFrameBytes +
              buffers.deflated.size() + kChunkFrameBytes);
  PutHeader(out, raster, form);
  if (isPalette) PutPalette(out, palette);
  PutImageData(out, buffers.deflated);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace folio
