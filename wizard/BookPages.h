#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/BookSettings.h"
#include "engine/text/LineSource.h"

namespace folio {

// How many pages the book will have, for step 3 to show before it is made,
// so that a picture far too small for its font is seen before it makes a
// book of a hundred thousand pages. Counted from `text`, the editor's text
// line by line: the run reads its display lines instead, which can pad a
// half-width character at a wrap differently, so the count is "about".
class BookPages {
 public:
  explicit BookPages(std::shared_ptr<const LineSource> text) : text_(std::move(text)) {}

  // None without a text, or for settings that lay out no page.
  std::optional<std::int32_t> count(const BookSettings& settings);

  // The titles of the chapters the text has after the settings' deletion
  // rules (see ChapterFinder), in order.
  std::vector<std::string> chapterTitles(const BookSettings& settings);

 private:
  std::shared_ptr<const LineSource> text_;
  // The book text's length as one stream, which the picture does not
  // change: measured once for the rules it was measured with.
  std::optional<std::vector<DeleteRule>> measuredRules_;
  std::size_t streamBytes_ = 0;
  std::vector<std::string> chapterTitles_;

  // The stream's length and its chapters, for the settings' rules.
  void measure(const BookSettings& settings);
};

}  // namespace folio
