#pragma once

#include <string_view>
#include <vector>

#include "engine/draw/Raster.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageLayout.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/Clusters.h"

namespace folio {

// A fresh picture of one page: every pixel backgroundColor, then row r drawn
// with its first cell's top-left at (textOffsetX, textOffsetY + r x row
// pitch), top to bottom, its cells a cell pitch apart, in textColor on
// opaque backgroundColor cells. The page's first placeholder of a cluster
// (see Clusters.h) stands for the cluster `clusters` points at, and each
// row's first for the one after the rows above it. A vertical book's rows
// are columns (see DrawTextColumn), right to left from textOffsetX pixels
// before the right edge, their tops at textOffsetY.
Raster DrawPage(const std::vector<std::string_view>& rows, const BookSettings& settings,
                const PageLayout& layout, const FontFace& face, ClusterCursor clusters = {});

}  // namespace folio
