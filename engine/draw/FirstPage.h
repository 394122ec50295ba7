#pragma once

#include "engine/draw/Raster.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"
#include "engine/text/LineSource.h"

namespace folio {

// The picture of a book's first page exactly as a run would draw it from
// `lines`, for showing the settings before a book is made. `lines` may be
// only the start of the text: the first page needs no more. With contents
// pages asked for, it is the first page after them. Refused, with
// the run's own message, when the settings leave no whole character cell.
Result<Raster> DrawFirstPage(const LineSource& lines, const BookSettings& settings,
                             const FontFace& face);

}  // namespace folio
