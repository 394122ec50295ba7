#pragma once

#include <cstddef>
#include <string>

#include "engine/layout/PageLayout.h"

namespace folio {

// Starts each paragraph of a book text on a row of its own, as the text is
// built paragraph by paragraph: the end of a paragraph is padded with spaces
// to the start of the next row, and a paragraph with nothing to show
// (nothing at all, or only spaces) takes one empty row, never two in a row.
//
// Rows start where the pages cut them: every rowBytes from the start of a
// page, and a page holds pageBytes, so that with page numbers its last row
// is shorter by the mark's cells. The padding is whole cells between even
// offsets, so it never splits a double-byte character.
class ParagraphRows {
 public:
  explicit ParagraphRows(const PageLayout& layout) : layout_(layout) {}

  // Called when the paragraph appended to `bookText` since the last call
  // (or since the start) has ended.
  void EndParagraph(std::string& bookText);

  // The next paragraph starts at `at`, where the text was moved on to a
  // row's start (a new page) between paragraphs.
  void Restart(std::size_t at) { paragraphStart_ = at; }

  // Drops what ended the last paragraph when no text came after it: spaces
  // after the last text would only move the last page's mark, or make a page
  // of nothing but its mark.
  void Finish(std::string& bookText) const;

 private:
  std::size_t NextRowStart(std::size_t at) const;

  PageLayout layout_;
  std::size_t paragraphStart_ = 0;
  std::size_t textEnd_ = 0;
  bool emptyRowLast_ = false;
};

}  // namespace folio
