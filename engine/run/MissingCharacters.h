#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace folio {

class ClusterList;
class FontFace;

// Characters of the book that no installed face draws, which the pages show
// as the box for a missing character: how many times they stand in the
// book, and the first few of them (UTF-8), enough to tell a script or a
// kind of symbol.
struct MissingCharacters {
  std::size_t count = 0;
  std::vector<std::string> first;

  bool operator==(const MissingCharacters&) const = default;
};

inline constexpr std::size_t kMissingCharactersShown = 5;

// Asks the face once for each different cluster of the book.
MissingCharacters FindMissingCharacters(const ClusterList& clusters, const FontFace& face);

// "注意：有 N 个字符没有一种已安装的字体能画出，书中画成了方框，例如“…”。",
// or "" when there are none.
std::string MissingCharactersNotice(const MissingCharacters& missing);

}  // namespace folio
