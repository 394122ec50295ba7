#include "engine/draw/FirstPage.h"

#include "engine/draw/PageDrawing.h"
#include "engine/layout/PageCutting.h"
#include "engine/layout/PageLayout.h"
#include "engine/text/BookText.h"

namespace folio {

Result<Raster> DrawFirstPage(const LineSource& lines, const BookSettings& settings,
                             const FontFace& face) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return layout.GetError();
  ClusterList clusters;
  const std::string bookText = BuildBookText(lines, settings, {}, &clusters);
  const ClusterCursor first{&clusters, 0};
  if (FullPageCount(bookText.size(), *layout) > 0) {
    const std::string page = FullPageText(FullPageSlice(bookText, 1, *layout), 1);
    return DrawPage(FullPageRows(page, *layout), settings, *layout, face, first);
  }
  const std::string page = LastPageText(LastPageSlice(bookText, 0, *layout), 1);
  return DrawPage(LastPageRows(page, *layout), settings, *layout, face, first);
}

}  // namespace folio
