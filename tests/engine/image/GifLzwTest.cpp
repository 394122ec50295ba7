#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/GifLzw.h"

namespace folio {
namespace {

using Bytes = std::vector<std::uint8_t>;

int Append(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + length);
  return length;
}

// A GIF of `indices` with a grey palette of 2^bits entries, its image data
// compressed by giflib itself (`ours` false) or given to it as GifLzwBlocks
// made them. The two files are the same when the codes are.
Bytes GifOf(const std::vector<std::uint8_t>& indices, int width, int bits, bool ours) {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, Append, &error);
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  for (int i = 0; i < (1 << bits); ++i) {
    const auto level = GifByteType(i * 255 / ((1 << bits) - 1));
    map->Colors[i] = {level, level, level};
  }
  const int height = int(indices.size()) / width;
  EXPECT_EQ(EGifPutScreenDesc(gif, width, height, bits, 0, map), GIF_OK);
  EXPECT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
  if (ours) {
    const Bytes blocks = GifLzwBlocks(indices, std::max(2, bits));
    for (std::size_t at = 0; at < blocks.size(); at += std::size_t{blocks[at]} + 1) {
      EXPECT_EQ(EGifPutCodeNext(gif, const_cast<GifByteType*>(&blocks[at])), GIF_OK);
    }
    EXPECT_EQ(EGifPutCodeNext(gif, nullptr), GIF_OK);
  } else {
    auto row = std::vector<GifPixelType>(std::size_t(width));
    for (int y = 0; y < height; ++y) {
      std::copy_n(indices.begin() + std::ptrdiff_t(y) * width, width, row.begin());
      EXPECT_EQ(EGifPutLine(gif, row.data(), width), GIF_OK);
    }
  }
  EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
  GifFreeMapObject(map);
  return out;
}

struct Pattern {
  std::string name;
  int width;
  int bits;
  std::vector<std::uint8_t> indices;
};

std::vector<std::uint8_t> Noise(std::size_t count, int colours, std::uint32_t seed) {
  std::vector<std::uint8_t> indices(count);
  for (std::uint8_t& index : indices) {
    seed = seed * 1103515245 + 12345;
    index = std::uint8_t((seed >> 16) % std::uint32_t(colours));
  }
  return indices;
}

// Strokes of ink on paper, as a page of text is: runs of one colour broken
// by short runs of the other.
std::vector<std::uint8_t> Strokes(std::size_t count) {
  std::vector<std::uint8_t> indices(count);
  for (std::size_t i = 0; i < count; ++i) indices[i] = (i * 7 % 13 < 3) || (i % 176 == 40);
  return indices;
}

// Each code width, the table filling up and the restart after it, and the
// sub-blocks cut at 255 bytes: the compressor must give giflib's codes for
// all of them, or pages would not be the files they were.
TEST(GifLzw, TheSameCodesAsGiflibsOwnCompressor) {
  const std::vector<Pattern> patterns = {
      {"one pixel", 1, 1, {1}},
      {"one colour, long", 1000, 1, std::vector<std::uint8_t>(200000, 0)},
      {"text strokes", 176, 1, Strokes(176 * 224)},
      {"noise of 2", 301, 1, Noise(301 * 203, 2, 1)},
      {"noise of 4", 97, 2, Noise(97 * 89, 4, 2)},
      {"noise of 16", 301, 4, Noise(301 * 203, 16, 3)},
      {"noise of 256", 301, 8, Noise(301 * 203, 256, 4)},
      {"a ramp of 256", 256, 8,
       [] {
         std::vector<std::uint8_t> ramp(256 * 64);
         for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::uint8_t(i);
         return ramp;
       }()},
  };
  for (const Pattern& pattern : patterns) {
    EXPECT_EQ(GifOf(pattern.indices, pattern.width, pattern.bits, true),
              GifOf(pattern.indices, pattern.width, pattern.bits, false))
        << pattern.name;
  }
}

}  // namespace
}  // namespace folio
