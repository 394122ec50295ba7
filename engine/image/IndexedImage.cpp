#include "engine/image/IndexedImage.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>

namespace folio {
namespace {

using ColorIndex = std::unordered_map<ColorRef, std::uint8_t>;

ColorRef RasterColor(const std::uint8_t* pixel) { return Rgb(pixel[2], pixel[1], pixel[0]); }

// A raster pixel's colour bytes, without the unused top one.
constexpr std::uint32_t kColorBits = 0x00FFFFFF;

ColorRef ColorOfPixel(std::uint32_t pixel) {
  return Rgb(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

// The colours of a palette being built, by their pixel value. A page shows
// few colours and looks one up at every change of colour along a row, which
// a hash map's node per colour makes the most costly step of a page; this is
// open addressing over twice as many slots as a palette holds, so a probe
// seldom passes another colour.
class PaletteTable {
 public:
  // No pixel has it: pixels keep their top byte clear.
  static constexpr std::uint32_t kNoPixel = 0xFFFFFFFF;

  class Slot {
   public:
    Slot(std::uint32_t& pixel, std::uint8_t& entry) : pixel_(pixel), entry_(entry) {}
    bool Holds(std::uint32_t pixel) const { return pixel_ == pixel; }
    std::uint8_t Entry() const { return entry_; }
    void Fill(std::uint32_t pixel, std::uint8_t entry) {
      pixel_ = pixel;
      entry_ = entry;
    }

   private:
    std::uint32_t& pixel_;
    std::uint8_t& entry_;
  };

  PaletteTable() { pixels_.fill(kNoPixel); }

  // The slot that holds `pixel`, or the free one where it belongs.
  Slot Find(std::uint32_t pixel) {
    std::size_t at = (pixel * 0x9E3779B1u) >> (32 - kSlotBits);
    while (pixels_[at] != pixel && pixels_[at] != kNoPixel) at = (at + 1) % kSlots;
    return Slot(pixels_[at], entries_[at]);
  }

 private:
  static constexpr int kSlotBits = 9;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  std::array<std::uint32_t, kSlots> pixels_;
  std::array<std::uint8_t, kSlots> entries_{};
};

// Replaces every pixel by its colour's index. Text pages are long runs of one
// colour, so the previous pixel's answer is tried before the table.
void MapPixels(const Raster& raster, const ColorIndex& index, IndexedImage& image) {
  image.indices.resize(std::size_t(raster.Width()) * std::size_t(raster.Height()));
  std::uint8_t* out = image.indices.data();
  ColorRef last = RasterColor(raster.Row(0));
  std::uint8_t lastIndex = index.at(last);
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* pixel = raster.Row(y);
    for (int x = 0; x < raster.Width(); ++x, pixel += Raster::kBytesPerPixel) {
      const ColorRef color = RasterColor(pixel);
      if (color != last) {
        last = color;
        lastIndex = index.at(color);
      }
      *out++ = lastIndex;
    }
  }
}

// A colour met before and its palette entry.
struct Known {
  std::uint32_t pixel = PaletteTable::kNoPixel;
  std::uint8_t entry = 0;
};

// Builds the palette of a raster's own colours row by row, in the order they
// first appear, and maps each row to its entries.
class ExactPalette {
 public:
  ExactPalette(std::vector<ColorRef>& palette, std::size_t limit)
      : palette_(palette), limit_(limit) {}

  // False once the rows have shown more colours than the limit.
  bool MapRow(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    return MapTwoColourRow(pixels, width, out) || MapAnyRow(pixels, width, out);
  }

 private:
  // A row of text is paper and ink, which alternate too irregularly for a
  // branch per pixel to be predicted: a row of the last two colours met is
  // mapped without one. False when it shows another.
  bool MapTwoColourRow(const std::uint32_t* pixels, int width, std::uint8_t* out) const {
    std::uint32_t others = 0;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t color = pixels[x] & kColorBits;
      const bool isLast = color == last_.pixel;
      others |= std::uint32_t(!isLast & (color != previous_.pixel));
      out[x] = isLast ? last_.entry : previous_.entry;
    }
    return others == 0;
  }

  // Each change of colour along the row looks the colour up, and a colour not
  // met before gets the next entry.
  bool MapAnyRow(const std::uint32_t* pixels, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t color = pixels[x] & kColorBits;
      if (color != last_.pixel) {
        PaletteTable::Slot slot = table_.Find(color);
        if (!slot.Holds(color)) {
          if (palette_.size() == limit_) return false;
          slot.Fill(color, std::uint8_t(palette_.size()));
          palette_.push_back(ColorOfPixel(color));
        }
        previous_ = last_;
        last_ = {color, slot.Entry()};
      }
      out[x] = last_.entry;
    }
    return true;
  }

  std::vector<ColorRef>& palette_;
  std::size_t limit_;
  PaletteTable table_;
  Known last_;
  Known previous_;
};

struct ColorCount {
  ColorRef color;
  std::uint32_t count;
};

std::vector<ColorCount> Histogram(const Raster& raster) {
  std::unordered_map<ColorRef, std::uint32_t> counts;
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* pixel = raster.Row(y);
    for (int x = 0; x < raster.Width(); ++x, pixel += Raster::kBytesPerPixel) {
      ++counts[RasterColor(pixel)];
    }
  }
  std::vector<ColorCount> histogram;
  histogram.reserve(counts.size());
  for (const auto& [color, count] : counts) histogram.push_back({color, count});
  // A fixed order, so that the same page always gives the same file.
  std::sort(histogram.begin(), histogram.end(),
            [](const ColorCount& a, const ColorCount& b) { return a.color < b.color; });
  return histogram;
}

std::uint8_t Channel(ColorRef color, int channel) { return std::uint8_t(color >> (8 * channel)); }

// A group of near colours: a range of the histogram.
struct Box {
  std::size_t begin;
  std::size_t end;
  int widestChannel;
  int width;  // of the widest channel; 0 when the box holds one colour
};

Box MakeBox(const std::vector<ColorCount>& colors, std::size_t begin, std::size_t end) {
  Box box{begin, end, 0, -1};
  for (int channel = 0; channel < 3; ++channel) {
    const auto [low, high] = std::minmax_element(
        colors.begin() + std::ptrdiff_t(begin), colors.begin() + std::ptrdiff_t(end),
        [channel](const ColorCount& a, const ColorCount& b) {
          return Channel(a.color, channel) < Channel(b.color, channel);
        });
    const int width = Channel(high->color, channel) - Channel(low->color, channel);
    if (width > box.width) box = {begin, end, channel, width};
  }
  return box;
}

// Splits the box across its widest channel where half its pixels lie on
// either side, both halves keeping at least one colour.
std::pair<Box, Box> Split(std::vector<ColorCount>& colors, const Box& box) {
  const auto first = colors.begin() + std::ptrdiff_t(box.begin);
  const auto last = colors.begin() + std::ptrdiff_t(box.end);
  std::stable_sort(first, last,
                   [channel = box.widestChannel](const ColorCount& a, const ColorCount& b) {
                     return Channel(a.color, channel) < Channel(b.color, channel);
                   });
  std::uint64_t total = 0;
  for (auto it = first; it != last; ++it) total += it->count;
  std::uint64_t below = 0;
  std::size_t cut = box.begin + 1;
  for (; cut < box.end - 1; ++cut) {
    below += colors[cut - 1].count;
    if (2 * below >= total) break;
  }
  return {MakeBox(colors, box.begin, cut), MakeBox(colors, cut, box.end)};
}

std::vector<Box> MedianCut(std::vector<ColorCount>& colors, std::size_t maxColors) {
  std::vector<Box> boxes{MakeBox(colors, 0, colors.size())};
  while (boxes.size() < maxColors) {
    const auto widest = std::max_element(
        boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.width < b.width; });
    if (widest->width == 0) break;
    const auto [low, high] = Split(colors, *widest);
    *widest = low;
    boxes.push_back(high);
  }
  return boxes;
}

// The pixel-weighted mean colour of the box.
ColorRef MeanColor(const std::vector<ColorCount>& colors, const Box& box) {
  std::array<std::uint64_t, 3> sums{};
  std::uint64_t total = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    for (int channel = 0; channel < 3; ++channel) {
      sums[std::size_t(channel)] +=
          std::uint64_t(Channel(colors[i].color, channel)) * colors[i].count;
    }
    total += colors[i].count;
  }
  const auto mean = [&](int channel) {
    return std::uint8_t((sums[std::size_t(channel)] + total / 2) / total);
  };
  return Rgb(mean(0), mean(1), mean(2));
}

IndexedImage QuantizedImage(const Raster& raster, std::size_t maxColors) {
  IndexedImage image{raster.Width(), raster.Height(), {}, {}};
  ColorIndex index;
  std::vector<ColorCount> colors = Histogram(raster);
  const std::vector<Box> boxes = MedianCut(colors, maxColors);
  for (const Box& box : boxes) {
    const auto entry = std::uint8_t(image.palette.size());
    image.palette.push_back(MeanColor(colors, box));
    for (std::size_t i = box.begin; i < box.end; ++i) index.emplace(colors[i].color, entry);
  }
  MapPixels(raster, index, image);
  return image;
}

}  // namespace

IndexedImage ToIndexedImage(const Raster& raster, int maxColors) {
  const int limit = std::clamp(maxColors, 2, 256);
  std::optional<IndexedImage> exact = ToExactIndexedImage(raster, limit);
  if (exact) return std::move(*exact);
  return QuantizedImage(raster, std::size_t(limit));
}

void PackIndexRow(const std::uint8_t* indices, int width, int bits, std::uint8_t* out) {
  const int perByte = 8 / bits;
  for (int x = 0; x < width; x += perByte) {
    const int count = std::min(perByte, width - x);
    unsigned byte = 0;
    for (int i = 0; i < count; ++i) byte = (byte << bits) | *indices++;
    *out++ = std::uint8_t(byte << (bits * (perByte - count)));
  }
}

std::optional<IndexedImage> ToExactIndexedImage(const Raster& raster, int maxColors) {
  IndexedImage image{raster.Width(), raster.Height(), {}, {}};
  image.indices.resize(std::size_t(raster.Width()) * std::size_t(raster.Height()));
  ExactPalette palette(image.palette, std::size_t(std::clamp(maxColors, 1, 256)));
  for (int y = 0; y < raster.Height(); ++y) {
    std::uint8_t* out = image.indices.data() + std::size_t(y) * std::size_t(raster.Width());
    if (!palette.MapRow(raster.PixelRow(y), raster.Width(), out)) return std::nullopt;
  }
  return image;
}

}  // namespace folio
