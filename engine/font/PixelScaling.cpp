#include "engine/font/PixelScaling.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace folio {
namespace {

// A source pixel and the share of it that goes into a new one.
struct Tap {
  int source = 0;
  double weight = 0;
};

// For each of `to` new pixels along one axis, the `from` source pixels it
// covers, weighted by how much of each; the weights of one new pixel add to 1.
std::vector<std::vector<Tap>> TapsAlong(int from, int to) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
  const double step = double(from) / to;
  for (int d = 0; d < to; ++d) {
    const double low = d * step;
    const double high = std::min(double(from), (d + 1) * step);
    for (int s = int(std::floor(low)); s < from && s < high; ++s) {
      const double covered = std::min(high, s + 1.0) - std::max(low, double(s));
      if (covered > 0) taps[std::size_t(d)].push_back({s, covered / step});
    }
  }
  return taps;
}

using Channels = std::array<double, 4>;

std::uint32_t Pack(const Channels& channels) {
  std::uint32_t pixel = 0;
  for (int c = 3; c >= 0; --c) {
    const auto value = std::uint32_t(std::clamp(std::lround(channels[std::size_t(c)]), 0L, 255L));
    pixel = (pixel << 8) | value;
  }
  return pixel;
}

}  // namespace

std::vector<std::uint32_t> ScalePixels(const std::uint32_t* pixels, int width, int height,
                                       int pitch, int toWidth, int toHeight) {
  const auto across = TapsAlong(width, toWidth);
  const auto down = TapsAlong(height, toHeight);
  // Across each source row first, then down the new columns.
  std::vector<Channels> rows(std::size_t(height) * toWidth);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < toWidth; ++x) {
      Channels& sum = rows[std::size_t(y) * toWidth + x];
      for (const Tap& tap : across[std::size_t(x)]) {
        const std::uint32_t pixel = pixels[std::size_t(y) * pitch + tap.source];
        for (int c = 0; c < 4; ++c) sum[std::size_t(c)] += tap.weight * ((pixel >> (8 * c)) & 0xFF);
      }
    }
  }
  std::vector<std::uint32_t> scaled(std::size_t(toWidth) * toHeight);
  for (int y = 0; y < toHeight; ++y) {
    for (int x = 0; x < toWidth; ++x) {
      Channels sum{};
      for (const Tap& tap : down[std::size_t(y)]) {
        const Channels& row = rows[std::size_t(tap.source) * toWidth + x];
        for (std::size_t c = 0; c < 4; ++c) sum[c] += tap.weight * row[c];
      }
      scaled[std::size_t(y) * toWidth + x] = Pack(sum);
    }
  }
  return scaled;
}

}  // namespace folio
