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

constexpr std::size_t kMaxPaletteColours = 256;
constexpr std::size_t kMaxChunkBytes = 0x7FFFFFFF;

// Pixels of the raster with the unused byte cleared, which the palette is
// gathered as; a colour is made of each only once the palette is complete.
using Pixels = std::array<std::uint32_t, kMaxPaletteColours>;

std::uint32_t ColourBytes(std::uint32_t pixel) { return pixel & 0xFFFFFF; }

// The raster's bytes are blue, green, red and the unused one.
ColorRef ColourOf(std::uint32_t pixel) {
  return Rgb(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

void SetPalette(const Pixels& pixels, std::size_t count, IndexedImage& image) {
  image.palette.resize(count);
  std::transform(pixels.begin(), pixels.begin() + std::ptrdiff_t(count), image.palette.begin(),
                 ColourOf);
}

// The raster's exact colours when no two of them share a blue byte, as
// those of a grey page or of one ink on one paper do: the byte alone then
// tells a colour's index, with no hashing. False when two colours share one.
bool FindColoursByBlue(const Raster& raster, IndexedImage& image) {
  std::array<std::int16_t, 256> indexOfBlue;
  indexOfBlue.fill(-1);
  Pixels palette;
  std::size_t count = 0;
  std::uint8_t* out = image.indices.data();
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint32_t* row = raster.PixelRow(y);
    std::uint32_t mismatch = 0;
    for (int x = 0; x < raster.Width(); ++x) {
      const std::uint32_t pixel = ColourBytes(row[x]);
      std::int16_t& index = indexOfBlue[pixel & 0xFF];
      if (index < 0) [[unlikely]] {
        index = std::int16_t(count);
        palette[count++] = pixel;
      }
      // Checked by the row, not by a branch for each pixel.
      mismatch |= palette[std::size_t(index)] ^ pixel;
      *out++ = std::uint8_t(index);
    }
    if (mismatch != 0) return false;
  }
  SetPalette(palette, count, image);
  return true;
}

// A pixel's place in the palette, adding pixels as they come, up to the 256
// that one byte indexes. Open addressing on a table four times the largest
// palette keeps the probes short.
class PaletteIndex {
 public:
  PaletteIndex() { keys_.fill(kFree); }

  // -1 when the pixel would be the 257th colour.
  int Find(std::uint32_t pixel) {
    std::size_t slot = (pixel * 0x9E3779B1u) >> (32 - kSlotBits);
    while (keys_[slot] != pixel) {
      if (keys_[slot] == kFree) return Add(pixel, slot);
      slot = (slot + 1) & (kSlots - 1);
    }
    return values_[slot];
  }

  const Pixels& Palette() const { return palette_; }
  std::size_t Count() const { return count_; }

 private:
  static constexpr int kSlotBits = 10;
  static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;  // never a pixel: its unused byte is cleared

  int Add(std::uint32_t pixel, std::size_t slot) {
    if (count_ == kMaxPaletteColours) return -1;
    keys_[slot] = pixel;
    values_[slot] = std::uint8_t(count_);
    palette_[count_++] = pixel;
    return values_[slot];
  }

  std::array<std::uint32_t, kSlots> keys_;
  std::array<std::uint8_t, kSlots> values_{};
  Pixels palette_{};
  std::size_t count_ = 0;
};

// Any raster of at most 256 colours, as a smooth coloured ink on a coloured
// paper gives. Every pixel is looked up: along the strokes, where the colour
// changes from pixel to pixel, a shortcut for runs of one colour would be a
// mispredicted branch that costs more than the lookup.
bool FindColoursByTable(const Raster& raster, IndexedImage& image) {
  PaletteIndex index;
  std::uint8_t* out = image.indices.data();
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint32_t* row = raster.PixelRow(y);
    for (int x = 0; x < raster.Width(); ++x) {
      const int found = index.Find(ColourBytes(row[x]));
      if (found < 0) return false;
      *out++ = std::uint8_t(found);
    }
  }
  SetPalette(index.Palette(), index.Count(), image);
  return true;
}

// The raster's exact colours in the order they first appear, and each
// pixel's index among them; false past 256 colours. (ToIndexedImage would
// instead pick 256 near colours.)
bool FindExactColours(const Raster& raster, IndexedImage& image) {
  image.width = raster.Width();
  image.height = raster.Height();
  image.indices.resize(std::size_t(raster.Width()) * std::size_t(raster.Height()));
  return FindColoursByBlue(raster, image) || FindColoursByTable(raster, image);
}

bool IsGrey(ColorRef colour) {
  return RedOf(colour) == GreenOf(colour) && GreenOf(colour) == BlueOf(colour);
}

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
  if (std::all_of(image.palette.begin(), image.palette.end(), IsGrey)) {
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

// Indices of fewer than 8 bits packed from the high bits of each byte down;
// a row's last byte may be part filled, its low bits left 0.
void PackIndices(const IndexedImage& image, int bitDepth, Scanlines& rows) {
  const int perByte = 8 / bitDepth;
  const std::uint8_t* index = image.indices.data();
  for (int y = 0; y < image.height; ++y) {
    std::uint8_t* out = rows.Row(y);
    for (int x = 0; x < image.width; x += perByte) {
      const int count = std::min(perByte, image.width - x);
      unsigned byte = 0;
      for (int i = 0; i < count; ++i) byte = (byte << bitDepth) | *index++;
      *out++ = std::uint8_t(byte << (bitDepth * (perByte - count)));
    }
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
  IndexedImage colours;
  std::vector<std::uint8_t> scanlines;
  std::vector<std::uint8_t> deflated;
};

ThreadBuffers& Buffers() {
  thread_local ThreadBuffers buffers;
  return buffers;
}

// Fills the scanlines and says how they are stored; the palette they index,
// if any, is buffers.colours.palette.
RowForm MakeScanlines(const Raster& raster, ThreadBuffers& buffers) {
  if (!FindExactColours(raster, buffers.colours)) {
    const RowForm rgb{ColourType::kRgb, 8};
    Scanlines rows(buffers.scanlines, rgb.RowBytes(raster.Width()), raster.Height());
    RgbSamples(raster, rows);
    return rgb;
  }
  const IndexedImage& image = buffers.colours;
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
  const RowForm form = MakeScanlines(raster, buffers);
  if (!Deflate(buffers.scanlines, buffers.deflated)) {
    return Error{"PNG 编码失败：libdeflate 压缩后的数据超出了它自己算出的上限"};
  }
  const bool palette = form.colourType == ColourType::kPalette;
  ImageBytes out(std::begin(kSignature), std::end(kSignature));
  out.reserve(out.size() + kChunkFrameBytes + kHeaderBytes +
              (palette ? kChunkFrameBytes + 3 * buffers.colours.palette.size() : 0) +
              kChunkFrameBytes + buffers.deflated.size() + kChunkFrameBytes);
  PutHeader(out, raster, form);
  if (palette) PutPalette(out, buffers.colours.palette);
  PutImageData(out, buffers.deflated);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace folio
