#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/image/ImageEncoder.h"
#include "engine/image/IndexedImage.h"

namespace folio {
namespace {

// LZW, which every TIFF reader decodes, old Windows viewers and fax-era tools
// included; Deflate would save a quarter (7.3 KB against 9.6 KB for a page of
// 12-pixel text) but not every reader takes it. No predictor: on sharp text
// the horizontal differences make the page bigger (11.5 KB), not smaller.
constexpr std::uint16_t kCompression = COMPRESSION_LZW;
constexpr float kDotsPerInch = 96;

// The file as libtiff builds it: it seeks back to patch offsets, so the
// bytes are a random-access buffer, not an append-only one.
struct MemoryFile {
  ImageBytes bytes;
  std::uint64_t position = 0;
  bool outOfMemory = false;
  std::string reason;
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t Read(thandle_t handle, void* buffer, tmsize_t size) {
  MemoryFile& file = FileOf(handle);
  if (file.position >= file.bytes.size()) return 0;
  const auto count =
      std::min<std::uint64_t>(std::uint64_t(size), file.bytes.size() - file.position);
  std::memcpy(buffer, file.bytes.data() + file.position, count);
  file.position += count;
  return tmsize_t(count);
}

tmsize_t Write(thandle_t handle, void* buffer, tmsize_t size) {
  MemoryFile& file = FileOf(handle);
  const std::uint64_t end = file.position + std::uint64_t(size);
  try {
    if (end > file.bytes.size()) file.bytes.resize(end);
  } catch (const std::bad_alloc&) {
    file.outOfMemory = true;
    return -1;
  }
  std::memcpy(file.bytes.data() + file.position, buffer, std::size_t(size));
  file.position = end;
  return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence) {
  MemoryFile& file = FileOf(handle);
  switch (whence) {
    case SEEK_SET:
      file.position = offset;
      break;
    case SEEK_CUR:
      file.position += offset;
      break;
    case SEEK_END:
      file.position = file.bytes.size() + offset;
      break;
    default:
      return toff_t(-1);
  }
  return file.position;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t handle) { return FileOf(handle).bytes.size(); }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

// Keeps the first complaint, the cause of those that follow.
int OnError(TIFF*, void* handle, const char* module, const char* format, va_list arguments) {
  MemoryFile& file = FileOf(handle);
  if (!file.reason.empty()) return 1;
  char text[512];
  std::vsnprintf(text, sizeof text, format, arguments);
  file.reason = std::string(module ? module : "libtiff") + ": " + text;
  return 1;
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffWriter = std::unique_ptr<TIFF, TiffClose>;

TiffWriter OpenMemoryFile(MemoryFile& file) {
  const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), OnError, &file);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), OnWarning, &file);
  return TiffWriter(TIFFClientOpenExt("page", "w", &file, Read, Write, Seek, Close, Size, Map,
                                      Unmap, options.get()));
}

// How the page's pixels are stored. Each is a form that baseline TIFF
// readers must take: palette colour of 4 or 8 bits, grey of 8 bits and RGB of
// 8 bits a channel (a 1- or 2-bit palette is not among them). A page takes
// the smallest that holds it exactly, as fewer bytes are also less for LZW to
// go through: up to 16 colours as a 4-bit palette, a grey page (never more
// than 256 levels) as one grey channel, which needs no colour map, up to 256
// colours as an 8-bit palette, else RGB.
struct PageSamples {
  std::uint16_t photometric = PHOTOMETRIC_RGB;
  std::uint16_t bitsPerSample = 8;
  std::uint16_t samplesPerPixel = 3;
  std::optional<IndexedImage> indexed;  // for a palette
};

PageSamples ChooseSamples(const Raster& raster) {
  std::optional<IndexedImage> indexed = ToExactIndexedImage(raster, 256);
  if (indexed && indexed->palette.size() <= 16) {
    return {PHOTOMETRIC_PALETTE, 4, 1, std::move(indexed)};
  }
  if (raster.IsGrey()) return {PHOTOMETRIC_MINISBLACK, 8, 1, std::nullopt};
  if (indexed) return {PHOTOMETRIC_PALETTE, 8, 1, std::move(indexed)};
  return {};
}

std::size_t RowBytes(const Raster& raster, const PageSamples& samples) {
  const std::size_t bits =
      std::size_t(raster.Width()) * samples.bitsPerSample * samples.samplesPerPixel;
  return (bits + 7) / 8;
}

// Writes row `y` of the page in its form. A 4-bit row that ends in the middle
// of a byte leaves the low half 0.
void FillRow(const Raster& raster, const PageSamples& samples, int y, std::uint8_t* row) {
  const std::size_t width = std::size_t(raster.Width());
  if (samples.indexed) {
    const std::uint8_t* indices = samples.indexed->indices.data() + std::size_t(y) * width;
    if (samples.bitsPerSample == 8) {
      std::memcpy(row, indices, width);
      return;
    }
    PackIndexRow(indices, raster.Width(), samples.bitsPerSample, row);
    return;
  }
  const std::uint8_t* pixel = raster.Row(y);
  if (samples.photometric == PHOTOMETRIC_MINISBLACK) {
    for (std::size_t x = 0; x < width; ++x) row[x] = pixel[x * Raster::kBytesPerPixel];
    return;
  }
  for (std::size_t x = 0; x < width; ++x, pixel += Raster::kBytesPerPixel) {
    row[3 * x] = pixel[2];
    row[3 * x + 1] = pixel[1];
    row[3 * x + 2] = pixel[0];
  }
}

// The palette as TIFF wants it: 2^bits entries a channel, each of 16 bits,
// so an 8-bit value v becomes v * 257. The entries past the page's colours
// stay black.
bool SetColorMap(TIFF* tiff, const PageSamples& samples) {
  const std::size_t entries = std::size_t{1} << samples.bitsPerSample;
  std::vector<std::uint16_t> red(entries), green(entries), blue(entries);
  const std::vector<ColorRef>& palette = samples.indexed->palette;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    red[i] = std::uint16_t(RedOf(palette[i]) * 257);
    green[i] = std::uint16_t(GreenOf(palette[i]) * 257);
    blue[i] = std::uint16_t(BlueOf(palette[i]) * 257);
  }
  return TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

bool SetFields(TIFF* tiff, const Raster& raster, const PageSamples& samples) {
  return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(raster.Width())) &&
         TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(raster.Height())) &&
         TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, samples.bitsPerSample) &&
         TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples.samplesPerPixel) &&
         TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples.photometric) &&
         (!samples.indexed || SetColorMap(tiff, samples)) &&
         TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
         TIFFSetField(tiff, TIFFTAG_COMPRESSION, kCompression) &&
         TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0)) &&
         TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kDotsPerInch) &&
         TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kDotsPerInch) &&
         TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

// A strip at a time, each handed to the compressor whole.
bool WriteStrips(TIFF* tiff, const Raster& raster, const PageSamples& samples) {
  std::uint32_t rowsPerStrip = 0;
  TIFFGetField(tiff, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  const std::size_t rowBytes = RowBytes(raster, samples);
  std::vector<std::uint8_t> strip(rowBytes * rowsPerStrip);
  const auto height = std::uint32_t(raster.Height());
  for (std::uint32_t top = 0, number = 0; top < height; top += rowsPerStrip, ++number) {
    const std::uint32_t rows = std::min(rowsPerStrip, height - top);
    for (std::uint32_t r = 0; r < rows; ++r) {
      FillRow(raster, samples, int(top + r), strip.data() + r * rowBytes);
    }
    if (TIFFWriteEncodedStrip(tiff, number, strip.data(), tmsize_t(rows * rowBytes)) < 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

Result<ImageBytes> EncodeTiff(const Raster& raster) {
  MemoryFile file;
  {
    const TiffWriter tiff = OpenMemoryFile(file);
    const PageSamples samples = ChooseSamples(raster);
    const bool written = tiff && SetFields(tiff.get(), raster, samples) &&
                         WriteStrips(tiff.get(), raster, samples) && TIFFWriteDirectory(tiff.get());
    if (file.outOfMemory) throw std::bad_alloc();
    if (!written) {
      return Error{"TIFF 编码失败：" + (file.reason.empty() ? "libtiff" : file.reason)};
    }
  }
  return std::move(file.bytes);
}

}  // namespace folio
