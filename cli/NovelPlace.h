#pragma once

#include <string>

#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// Refuses a novel that is itself one of the book's page files: each page is
// renamed over whatever bears its name, so such a novel would be lost to the
// book made from it. "-" (standard input) is never one.
Status CheckNovelIsNoPage(const std::string& input, const BookSettings& settings);

}  // namespace folio::cli
