#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/text/Clusters.h"

namespace folio {

// A character of a row as it is drawn, and the offset of its first byte: a
// character of code page 936 (or an escaped byte that was no text), or a
// placeholder, which stands for the cluster it holds the place of.
struct RowCharacter {
  char16_t unit = 0;  // 0 for a placeholder
  std::size_t offset = 0;
  bool isCluster = false;
  std::string_view cluster;  // UTF-8; empty when the cursor has none for it
};

// Whether the row holds a placeholder: a row without one is drawn from its
// code page 936 characters alone.
bool HoldsClusters(std::string_view row);

// The row's characters in order, its placeholders read before code page 936
// would take them for a control byte and two stray bytes; each placeholder
// takes the next cluster of `clusters`, which so ends past the row's.
std::vector<RowCharacter> RowCharacters(std::string_view row, ClusterCursor& clusters);

}  // namespace folio
