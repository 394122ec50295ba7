#include "engine/draw/FirstPage.h"

#include "engine/draw/PageDrawing.h"
#include "engine/layout/PageCutting.h"
#include "engine/layout/PageLayout.h"
#include "engine/text/PagedBook.h"

namespace folio {

Result<Raster> DrawFirstPage(const LineSource& lines, const BookSettings& settings,
                             const FontFace& face) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return layout.GetError();
  // Contents pages give the page numbers of the whole book, which `lines`
  // need not hold: the first page shown is the first of the text.
  BookSettings textFirst = settings;
  textFirst.contents = false;
  const PagedBook book = BuildPagedBook(lines, textFirst, *layout, false);
  const std::string& bookText = book.text;
  const ClusterCursor first{&book.clusters, 0};
  if (FullPageCount(bookText.size(), *layout) > 0) {
    const std::string page = FullPageText(FullPageSlice(bookText, 1, *layout), 1);
    return DrawPage(FullPageRows(page, *layout), settings, *layout, face, first);
  }
  const std::string page = LastPageText(LastPageSlice(bookText, 0, *layout), 1);
  return DrawPage(LastPageRows(page, *layout), settings, *layout, face, first);
}

}  // namespace folio
