#include "engine/text/PunctuationPushOut.h"

#include <algorithm>

#include "engine/text/RowEdgeMarks.h"

namespace folio {

namespace {

// The character before the mark, and the marks that stand with it: a
// closing quote after a stop needs three (“俗。” or 善’。”), one character
// and its marks. More would leave rows visibly short for little gain.
constexpr std::size_t kMostCellsPushed = 3;

// A run of dashes or dots longer than any book sets is only counted this
// far back to find which half of a pair a cell is.
constexpr std::size_t kLongestPairRun = 256;

}  // namespace

std::size_t PunctuationPushOut::RowStartOf(std::size_t at) const {
  return at - at % static_cast<std::size_t>(layout_.pageBytes) %
                  static_cast<std::size_t>(layout_.rowBytes);
}

std::size_t PunctuationPushOut::RowStartAtOrAfter(std::size_t at) const {
  const auto pageBytes = static_cast<std::size_t>(layout_.pageBytes);
  const auto rowBytes = static_cast<std::size_t>(layout_.rowBytes);
  const std::size_t inPage = at % pageBytes;
  const std::size_t inRow = inPage % rowBytes;
  if (inRow == 0) return at;
  return at - inPage + std::min(pageBytes, inPage - inRow + rowBytes);
}

// The last row of a page is short by the page mark.
std::size_t PunctuationPushOut::RowBytesAt(std::size_t rowStart) const {
  const auto pageBytes = static_cast<std::size_t>(layout_.pageBytes);
  return std::min(static_cast<std::size_t>(layout_.rowBytes), pageBytes - rowStart % pageBytes);
}

// The second cell of —— or …… may not begin a row: counted back, an odd
// number of the same cell stands before it.
bool PunctuationPushOut::MayBeFirst(const std::string& text, std::size_t at, char lead,
                                    char trail) const {
  switch (RowEdgeOf(lead, trail)) {
    case RowEdge::kNotFirst:
      return false;
    case RowEdge::kHalfOfTwo: {
      std::size_t before = 0;
      for (std::size_t cell = at; cell >= paragraphStart_ + 2 && before < kLongestPairRun;
           cell -= 2, ++before) {
        if (text[cell - 2] != lead || text[cell - 1] != trail) break;
      }
      return before % 2 == 0;
    }
    default:
      return true;
  }
}

bool PunctuationPushOut::MayBeLast(const std::string& text, std::size_t at) const {
  return RowEdgeOf(text[at], text[at + 1]) != RowEdge::kNotLast;
}

std::size_t PunctuationPushOut::CellsToPush(const std::string& text, std::size_t at, char lead,
                                            char trail) const {
  if (at < paragraphStart_ + 2) return 0;
  if (MayBeFirst(text, at, lead, trail) && MayBeLast(text, at - 2)) return 0;
  // The row the cells leave keeps one of its own at least; the one they
  // join has room for them and the cell that called for them.
  const std::size_t previousRow = RowStartOf(at - 2);
  for (std::size_t cells = 1; cells <= kMostCellsPushed; ++cells) {
    const std::size_t newStart = at - 2 * cells;
    if (newStart <= previousRow || newStart < paragraphStart_ + 2) return 0;
    if (RowBytesAt(at) <= 2 * cells) return 0;
    if (IsBlankCell(text[newStart], text[newStart + 1])) return 0;
    if (MayBeFirst(text, newStart, text[newStart], text[newStart + 1]) &&
        MayBeLast(text, newStart - 2)) {
      return cells;
    }
  }
  return 0;
}

// The cells are copied back a row at a time, and only where two rows meet
// are they looked at.
void PunctuationPushOut::Arrange(std::string& bookText, std::size_t from) {
  pending_.assign(bookText, from);
  bookText.resize(from);
  std::size_t next = 0;
  while (next < pending_.size()) {
    const std::size_t rowStart = RowStartAtOrAfter(bookText.size());
    const std::size_t upTo = std::min(pending_.size(), next + (rowStart - bookText.size()));
    bookText.append(pending_, next, upTo - next);
    next = upTo;
    if (next == pending_.size()) break;
    const std::size_t cells = CellsToPush(bookText, rowStart, pending_[next], pending_[next + 1]);
    if (cells != 0) {
      bookText.insert(rowStart - 2 * cells, 2 * cells, ' ');
      ++pushOuts_;
    }
    bookText.append(pending_, next, 2);
    next += 2;
  }
}

}  // namespace folio
