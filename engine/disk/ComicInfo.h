#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace folio {

// A page a reader's list of chapters leads to: the page's place in the
// archive, counted from 0, and the chapter's title (UTF-8).
struct ComicBookmark {
  std::int32_t image = 0;
  std::string title;
};

// What ComicInfo.xml tells of a book.
struct ComicInfoFields {
  std::string title;   // the book's name
  std::string writer;  // left out when empty
  std::int32_t pageCount = 0;
  std::vector<ComicBookmark> bookmarks;
  bool rightToLeft = false;  // a vertical book
};

// ComicInfo.xml for a book, in the order the ComicInfo 2.0 schema asks:
// its title, writer, page count, language, reading order and the pages
// with bookmarks.
// Characters that XML cannot hold (the control characters a folder's name
// may have) are left out of every text.
std::string ComicInfoXml(const ComicInfoFields& fields);

}  // namespace folio
