#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/image/ImageEncoder.h"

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

bool SetFields(TIFF* tiff, const Raster& raster) {
  return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, std::uint32_t(raster.Width())) &&
         TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, std::uint32_t(raster.Height())) &&
         TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
         TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
         TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
         TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
         TIFFSetField(tiff, TIFFTAG_COMPRESSION, kCompression) &&
         TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0)) &&
         TIFFSetField(tiff, TIFFTAG_XRESOLUTION, kDotsPerInch) &&
         TIFFSetField(tiff, TIFFTAG_YRESOLUTION, kDotsPerInch) &&
         TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
}

bool WriteRows(TIFF* tiff, const Raster& raster) {
  std::vector<std::uint8_t> rgb(std::size_t(raster.Width()) * 3);
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* pixel = raster.Row(y);
    for (std::size_t i = 0; i < rgb.size(); i += 3, pixel += Raster::kBytesPerPixel) {
      rgb[i] = pixel[2];
      rgb[i + 1] = pixel[1];
      rgb[i + 2] = pixel[0];
    }
    if (TIFFWriteScanline(tiff, rgb.data(), std::uint32_t(y), 0) != 1) return false;
  }
  return true;
}

}  // namespace

Result<ImageBytes> EncodeTiff(const Raster& raster) {
  MemoryFile file;
  {
    const TiffWriter tiff = OpenMemoryFile(file);
    const bool written = tiff && SetFields(tiff.get(), raster) && WriteRows(tiff.get(), raster) &&
                         TIFFWriteDirectory(tiff.get());
    if (file.outOfMemory) throw std::bad_alloc();
    if (!written) {
      return Error{"TIFF 编码失败：" + (file.reason.empty() ? "libtiff" : file.reason)};
    }
  }
  return std::move(file.bytes);
}

}  // namespace folio
