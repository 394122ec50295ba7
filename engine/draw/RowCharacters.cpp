#include "engine/draw/RowCharacters.h"

#include "engine/encoding/Cp936Codec.h"

namespace folio {

// find, not memchr: an empty row may have no data at all.
bool HoldsClusters(std::string_view row) {
  return row.find(kNarrowCluster) != std::string_view::npos ||
         row.find(kWideClusterTrail) != std::string_view::npos;
}

// 0xFF is never code page 936 text, so a wide placeholder is found by it
// alone, whatever the byte before its lead is.
std::vector<RowCharacter> RowCharacters(std::string_view row, ClusterCursor& clusters) {
  std::vector<RowCharacter> characters;
  characters.reserve(row.size());
  std::size_t textStart = 0;
  const auto addTextUpTo = [&](std::size_t end) {
    for (const PlacedCharacter& c : Cp936Characters(row.substr(textStart, end - textStart))) {
      characters.push_back({c.unit, textStart + c.offset, false, {}});
    }
  };
  for (std::size_t i = 0; i < row.size(); ++i) {
    const bool narrow = row[i] == kNarrowCluster;
    const bool wide =
        row[i] == kWideClusterLead && i + 1 < row.size() && row[i + 1] == kWideClusterTrail;
    if (!narrow && !wide) continue;
    addTextUpTo(i);
    characters.push_back({0, i, true, clusters.Take()});
    textStart = i + (wide ? 2 : 1);
    i = textStart - 1;
  }
  addTextUpTo(row.size());
  return characters;
}

}  // namespace folio
