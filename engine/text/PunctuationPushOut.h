#pragma once

#include <cstddef>
#include <string>

#include "engine/layout/PageLayout.h"

namespace folio {

// Keeps marks off the edges of rows (see RowEdgeMarks) as a fixed grid can:
// by pushing out. Where a row would begin with a mark that may not begin
// one, the character before it goes to the next row with it, and the row it
// leaves ends a cell short, padded with a space; where a row would end with
// an opening mark, that mark goes to the next row. At most three cells move
// (a character and the marks that stand with it, as in “俗。”), never blanks, never across a
// paragraph's start, and never so that the row they leave is empty or itself ends badly: where that
// cannot help (a row of marks, a paragraph that begins with one) the row stays as it is.
//
// Rows are those of the pages: every rowBytes from a page's start, a page
// holding pageBytes, so that its last row is short by the page mark's cells
// when numbers are shown.
class PunctuationPushOut {
 public:
  explicit PunctuationPushOut(const PageLayout& layout) : layout_(layout) {}

  // Arranges the cells appended to `bookText` from the even offset `from`
  // on; what lies before stays, but for the cells pushed out of the row
  // that ends at `from`.
  void Arrange(std::string& bookText, std::size_t from);

  // The next cells start a paragraph, which begins a row: nothing before
  // them moves to it.
  void StartParagraph(std::size_t at) { paragraphStart_ = at; }

  // How many rows ended short to push cells out.
  std::size_t PushOuts() const { return pushOuts_; }

 private:
  // The start of the row that holds offset `at`.
  std::size_t RowStartOf(std::size_t at) const;
  std::size_t RowStartAtOrAfter(std::size_t at) const;
  std::size_t RowBytesAt(std::size_t rowStart) const;
  // Whether the cell `lead`, `trail` may begin a row when `text` up to `at`
  // stands before it.
  bool MayBeFirst(const std::string& text, std::size_t at, char lead, char trail) const;
  bool MayBeLast(const std::string& text, std::size_t at) const;
  // The cells to push out of the row before the row start `at` so that the
  // cell `lead`, `trail` may begin the row: 0 when none need to, or none help.
  std::size_t CellsToPush(const std::string& text, std::size_t at, char lead, char trail) const;

  PageLayout layout_;
  std::size_t paragraphStart_ = 0;
  std::size_t pushOuts_ = 0;
  std::string pending_;
};

}  // namespace folio
