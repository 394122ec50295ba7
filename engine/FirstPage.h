#pragma once

#include "engine/BookSettings.h"
#include "engine/FontFace.h"
#include "engine/LineSource.h"
#include "engine/Raster.h"
#include "engine/Result.h"

namespace folio {

// The picture of a book's first page exactly as a run would draw it from
// `lines`, for showing the settings before a book is made. `lines` may be
// only the start of the text: the first page needs no more. Refused, with
// the run's own message, when the settings leave no whole character cell.
Result<Raster> DrawFirstPage(const LineSource& lines, const BookSettings& settings,
                             const FontFace& face);

}  // namespace folio
