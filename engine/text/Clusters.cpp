#include "engine/text/Clusters.h"

#include <algorithm>

namespace folio {

void ClusterList::Add(std::string_view utf8) {
  utf8_ += utf8;
  ends_.push_back(std::uint32_t(utf8_.size()));
}

std::string_view ClusterList::operator[](std::size_t i) const {
  const std::size_t start = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(utf8_).substr(start, ends_[i] - start);
}

// Each placeholder holds exactly one of the two bytes, and no other text in
// the cells holds either.
std::size_t CountClusters(std::string_view text) {
  return std::size_t(std::count_if(text.begin(), text.end(), [](char c) {
    return c == kNarrowCluster || c == kWideClusterTrail;
  }));
}

std::string_view ClusterCursor::Take() {
  if (list == nullptr || next >= list->Size()) {
    ++next;
    return {};
  }
  return (*list)[next++];
}

}  // namespace folio
