/*
 * Lays out the settings' page, returning its error unchanged, then keeps only the chapters of the
 * paged book built from it.
 */
#include "engine/run/BookChapters.h"

#include "engine/layout/PageLayout.h"
#include "engine/text/PagedBook.h"

namespace folio {

Result<std::vector<Chapter>> FindChapters(const LineSource& lines, const BookSettings& settings) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return layout.GetError();
  return BuildPagedBook(lines, settings, *layout, true).chapters;
}

}  // namespace folio
