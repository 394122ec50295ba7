#pragma once

#include <cstdint>
#include <string>

namespace folio {

// ComicInfo.xml for a book: its title, page count and language, and for a
// book that reads right to left (a vertical one) the reading order, which
// the schema words as a manga's. Characters that XML cannot hold (the
// control characters a folder's name may have) are left out of the title.
std::string ComicInfoXml(const std::string& title, std::int32_t pageCount,
                         bool rightToLeft = false);

}  // namespace folio
