#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// Characters that code page 936 lacks, in the book text. The book text stays
// code page 936 bytes, each byte half a cell, so that the layout, the page
// cuts and the punctuation rules count them as they count any character; such
// a character (a grapheme cluster: an emoji sequence, a letter with its
// marks, a rare ideograph) stands there as a placeholder of the cells it
// takes, and the cluster itself is kept, in UTF-8, in a list beside the text,
// in the order the placeholders stand. Order is all that ties the two: the
// layout moves and pads characters but never reorders nor copies them, so the
// k-th placeholder of the text is the k-th cluster of its list.

// Half a cell: a byte no text brings into the cells (control bytes up to
// 0x0D take no cell).
inline constexpr char kNarrowCluster = '\x01';
// A whole cell: a lead byte before 0xFF, a byte code page 936 never holds,
// so that the pair walks as one double-byte character.
inline constexpr char kWideClusterLead = '\xFE';
inline constexpr char kWideClusterTrail = '\xFF';
inline constexpr std::string_view kWideCluster = "\xFE\xFF";

// The clusters of a book text, one string of UTF-8 and where each ends: a
// text of millions of them takes no allocation each.
class ClusterList {
 public:
  void Add(std::string_view utf8);
  std::size_t Size() const { return ends_.size(); }
  bool Empty() const { return ends_.empty(); }
  // Cluster i (from 0) as UTF-8.
  std::string_view operator[](std::size_t i) const;

 private:
  std::string utf8_;
  std::vector<std::uint32_t> ends_;
};

// How many placeholders `text` holds: so the index of the cluster of the
// first placeholder after it.
std::size_t CountClusters(std::string_view text);

// Where a page or row's clusters start in the book's list: its first
// placeholder stands for cluster `next`. A cursor without a list, or past its
// end, stands for characters no face can draw.
struct ClusterCursor {
  const ClusterList* list = nullptr;
  std::size_t next = 0;

  // The cluster of the next placeholder, and the cursor moved past it; empty
  // when there is none.
  std::string_view Take();
};

}  // namespace folio
