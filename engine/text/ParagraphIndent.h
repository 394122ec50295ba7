#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace folio {

// Gives every paragraph of a book text the same indent, whatever the novel
// had: two ASCII spaces, a full-width space, a tab or nothing. At the start
// of a paragraph its leading blanks (spaces, tabs and other bytes that take
// no cell, the full-width space) are dropped and, once text follows, the
// indent is put before it; a paragraph of nothing but blanks stays empty.
class ParagraphIndent {
 public:
  // `cells` full-width spaces of indent.
  explicit ParagraphIndent(std::int32_t cells);

  // A line of the paragraph appended to `bookText` as AppendCells does,
  // its blanks replaced while the paragraph has shown nothing yet.
  void AppendLine(std::string& bookText, std::string_view line);

  // The next line starts a new paragraph.
  void EndParagraph() { atParagraphStart_ = true; }

 private:
  std::string indent_;
  bool atParagraphStart_ = true;
};

// `line` without the blanks it starts with.
std::string_view WithoutLeadingBlanks(std::string_view line);

}  // namespace folio
