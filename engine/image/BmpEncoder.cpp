// A plain Windows bitmap: the file header, the 40-byte info header and 24-bit
// rows, the layout that every picture viewer since Windows 3 opens.
#include <cstdint>
#include <limits>

#include "engine/image/ImageEncoder.h"

namespace folio {
namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::int32_t kPixelsPerMetre = 3780;  // 96 dots per inch, the screen's

void PutU16(ImageBytes& out, std::uint16_t value) {
  out.push_back(std::uint8_t(value));
  out.push_back(std::uint8_t(value >> 8));
}

void PutU32(ImageBytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(std::uint8_t(value >> shift));
}

void PutI32(ImageBytes& out, std::int32_t value) { PutU32(out, std::uint32_t(value)); }

// Rows of 3 bytes a pixel, each padded to a multiple of 4 bytes.
std::uint64_t PaddedRowBytes(int width) { return (std::uint64_t(width) * 3 + 3) / 4 * 4; }

void PutHeaders(ImageBytes& out, const Raster& raster, std::uint32_t pixelBytes) {
  const std::uint32_t offset = kFileHeaderBytes + kInfoHeaderBytes;
  out.push_back('B');
  out.push_back('M');
  PutU32(out, offset + pixelBytes);
  PutU32(out, 0);  // two reserved words
  PutU32(out, offset);

  PutU32(out, kInfoHeaderBytes);
  PutI32(out, raster.Width());
  PutI32(out, raster.Height());  // positive: the bottom row comes first
  PutU16(out, 1);                // planes
  PutU16(out, 24);               // bits per pixel
  PutU32(out, 0);                // BI_RGB, uncompressed
  PutU32(out, pixelBytes);
  PutI32(out, kPixelsPerMetre);
  PutI32(out, kPixelsPerMetre);
  PutU32(out, 0);  // no palette
  PutU32(out, 0);
}

void PutRow(ImageBytes& out, const std::uint8_t* row, int width, std::uint64_t paddedBytes) {
  for (int x = 0; x < width; ++x, row += Raster::kBytesPerPixel) {
    out.insert(out.end(), row, row + 3);  // blue, green, red: the raster's own order
  }
  out.resize(out.size() + (paddedBytes - std::uint64_t(width) * 3), 0);
}

}  // namespace

Result<ImageBytes> EncodeBmp(const Raster& raster) {
  const std::uint64_t rowBytes = PaddedRowBytes(raster.Width());
  const std::uint64_t pixelBytes = rowBytes * std::uint64_t(raster.Height());
  if (pixelBytes >
      std::numeric_limits<std::uint32_t>::max() - kFileHeaderBytes - kInfoHeaderBytes) {
    return Error{"图片太大，BMP 文件最多只能容纳 4 GB"};
  }
  ImageBytes out;
  out.reserve(kFileHeaderBytes + kInfoHeaderBytes + pixelBytes);
  PutHeaders(out, raster, std::uint32_t(pixelBytes));
  for (int y = raster.Height() - 1; y >= 0; --y)
    PutRow(out, raster.Row(y), raster.Width(), rowBytes);
  return out;
}

}  // namespace folio
