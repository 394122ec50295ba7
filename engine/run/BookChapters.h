#pragma once

#include <vector>

#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"
#include "engine/text/Chapters.h"
#include "engine/text/LineSource.h"

namespace folio {

// The chapters a run of `settings` would find in `lines` (see
// ChapterFinder), each with the page file it starts on, without making a
// page. Refused, as the run is, when the settings lay out no page.
Result<std::vector<Chapter>> FindChapters(const LineSource& lines, const BookSettings& settings);

}  // namespace folio
