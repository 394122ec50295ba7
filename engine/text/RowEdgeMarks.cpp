#include "engine/text/RowEdgeMarks.h"

#include <array>
#include <string_view>

namespace folio {

namespace {

// Code page 936 pairs, as the book text holds them. Not at a row's start:
// ，。、；：？！ ．～ ）》」』】〕〗〉”’ ］｝ ·
constexpr std::string_view kNotFirst =
    "\xA3\xAC\xA1\xA3\xA1\xA2\xA3\xBB\xA3\xBA\xA3\xBF\xA3\xA1"
    "\xA3\xAE\xA1\xAB"
    "\xA3\xA9\xA1\xB7\xA1\xB9\xA1\xBB\xA1\xBF\xA1\xB3\xA1\xBD\xA1\xB5\xA1\xB1\xA1\xAF"
    "\xA3\xDD\xA3\xFD"
    "\xA1\xA4";
// Not at a row's end: （《「『【〔〖〈“‘ ［｛
constexpr std::string_view kNotLast =
    "\xA3\xA8\xA1\xB6\xA1\xB8\xA1\xBA\xA1\xBE\xA1\xB2\xA1\xBC\xA1\xB4\xA1\xB0\xA1\xAE"
    "\xA3\xDB\xA3\xFB";
// Halves of a pair: — (U+2014), ― (U+2015), …
constexpr std::string_view kHalves = "\xA1\xAA\xA8\x44\xA1\xAD";

constexpr std::string_view kAsciiNotFirst = ",.?!:;)]";
constexpr std::string_view kAsciiNotLast = "([";

using Table = std::array<RowEdge, 1 << 15>;

// Indexed by a double-byte character's code less its lead byte's top bit.
constexpr Table MakeDoubleByteTable() {
  Table table{};
  const auto mark = [&table](std::string_view pairs, RowEdge edge) {
    for (std::size_t at = 0; at + 1 < pairs.size(); at += 2) {
      const unsigned code = (unsigned(static_cast<unsigned char>(pairs[at])) << 8) |
                            static_cast<unsigned char>(pairs[at + 1]);
      table[code & 0x7FFF] = edge;
    }
  };
  mark(kNotFirst, RowEdge::kNotFirst);
  mark(kNotLast, RowEdge::kNotLast);
  mark(kHalves, RowEdge::kHalfOfTwo);
  return table;
}

RowEdge HalfWidthEdge(char first, char second) {
  if (kAsciiNotFirst.find(first) != std::string_view::npos) return RowEdge::kNotFirst;
  const char last = second == ' ' ? first : second;
  if (kAsciiNotLast.find(last) != std::string_view::npos) return RowEdge::kNotLast;
  return RowEdge::kAny;
}

}  // namespace

RowEdge RowEdgeOf(char lead, char trail) {
  if (static_cast<unsigned char>(lead) < 0x80) return HalfWidthEdge(lead, trail);
  static constexpr Table table = MakeDoubleByteTable();
  const unsigned code =
      (unsigned(static_cast<unsigned char>(lead)) << 8) | static_cast<unsigned char>(trail);
  return table[code & 0x7FFF];
}

}  // namespace folio
