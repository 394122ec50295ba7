#include "engine/draw/Raster.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace folio {
namespace {

// The memory of the last raster this thread released. A run makes one raster
// per page, all of one size; handing the memory back to the system and
// faulting it in again costs more than drawing the page.
thread_local std::vector<std::uint32_t> spareMemory;

}  // namespace

Raster::Raster(int width, int height, ColorRef fill) : width_(width), height_(height) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("Raster needs a positive size");
  pixels_.swap(spareMemory);
  pixels_.assign(std::size_t(width) * std::size_t(height), PixelOf(fill));
  written_.resize(std::size_t(height));
  Refill(fill);
}

// The raster holds `color` everywhere, and nothing else.
void Raster::Refill(ColorRef color) {
  fill_ = color;
  std::fill(written_.begin(), written_.end(), Columns{});
  fillKnown_ = true;
  greyKnown_ = IsGreyColor(color);
}

Raster::~Raster() {
  if (pixels_.capacity() > spareMemory.capacity()) spareMemory.swap(pixels_);
}

ColorRef Raster::PixelAt(int x, int y) const {
  const std::uint8_t* p = Row(y) + std::size_t(x) * kBytesPerPixel;
  return Rgb(p[2], p[1], p[0]);
}

void Raster::SetPixel(int x, int y, ColorRef color) {
  Pixels(y)[x] = PixelOf(color);
  Written(y, x, x + 1);
  if (!IsGreyColor(color)) greyKnown_ = false;
}

// IsGrey reads a pixel's bytes blue, green, red from its low end up.
static_assert(std::endian::native == std::endian::little);

bool Raster::IsGrey() const {
  if (greyKnown_) return true;
  for (int y = 0; y < height_; ++y) {
    const std::uint32_t* pixel = PixelRow(y);
    // Row by row without a branch per pixel, so that the loop vectorises:
    // a pixel is grey when each colour byte equals the one above it.
    std::uint32_t difference = 0;
    for (int x = 0; x < width_; ++x) {
      const std::uint32_t bytes = pixel[x];
      difference |= (bytes ^ (bytes >> 8)) & 0xFFFF;
    }
    if (difference != 0) return false;
  }
  return true;
}

void Raster::FillRect(int left, int top, int right, int bottom, ColorRef color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  if (left >= right || top >= bottom) return;
  const std::uint32_t pixel = PixelOf(color);
  for (int y = top; y < bottom; ++y) std::fill(Pixels(y) + left, Pixels(y) + right, pixel);
  if (left == 0 && top == 0 && right == width_ && bottom == height_) {
    Refill(color);
    return;
  }
  for (int y = top; y < bottom; ++y) Written(y, left, right);
  if (!IsGreyColor(color)) greyKnown_ = false;
}

}  // namespace folio
