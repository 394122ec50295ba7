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
  explicit BookPages(std::shared_ptr<const LineSource> text);
  ~BookPages();

  // None without a text, or for settings that lay out no page.
  std::optional<std::int32_t> count(const BookSettings& settings);

  // The titles of the chapters the text has after the settings' deletion
  // rules and conversion, by their chapter pattern (see ChapterFinder), in
  // order.
  std::vector<std::string> chapterTitles(const BookSettings& settings);

 private:
  // The book text's length as one stream, which the picture does not
  // change, and its chapters: measured once for the settings they depend on.
  struct Measured;
  const Measured& measure(const BookSettings& settings);

  std::shared_ptr<const LineSource> text_;
  std::unique_ptr<Measured> measured_;
};

}  // namespace folio
