#pragma once

#include <string>

#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// Refuses a novel, or the font file, that making the book of `settings`
// would destroy: a page file the run writes over, the archive's name, or
// with `clean` an earlier book's page that cleaning removes (see
// CheckFileOutsideBook). "-" (standard input) is never one.
Status CheckNovelOutsideBook(const std::string& novel, const BookSettings& settings, bool clean);
Status CheckFontFileOutsideBook(const BookSettings& settings, bool clean);

}  // namespace folio::cli
