#include "engine/PageRenderer.h"

#include <utility>

#include "engine/FontFace.h"
#include "engine/PageCutting.h"
#include "engine/PageDrawing.h"
#include "engine/PageFilePath.h"
#include "engine/SavePage.h"

namespace folio {
PageRenderer::PageRenderer(const BookSettings& settings, const PageLayout& layout,
                           ProgressSink progress, FileSystem& files)
    : settings_(settings), layout_(layout), progress_(std::move(progress)), files_(files) {}

std::int32_t PageRenderer::MakeFullPages(std::int32_t firstPage, std::string_view bookText) {
  const auto count = static_cast<std::int32_t>(bookText.size() / std::size_t(layout_.pageBytes));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t pageNumber = firstPage + i;
    RenderPage(FullPageText(FullPageSlice(bookText, i + 1, layout_), pageNumber), pageNumber);
    if (progress_) progress_(PagesStep(i, count));
  }
  if (progress_) progress_(PagesDoneStep(count));
  return count;
}

void PageRenderer::RenderPage(std::string_view pageText, std::int32_t pageNumber) {
  const Result<const FontFace*> face = RunFace();
  if (!face) {
    report_.Record(pageNumber, PageFilePath(settings_, pageNumber).path, face.GetError());
    return;
  }
  StorePage(FullPageRows(pageText, layout_), **face, pageNumber);
}

void PageRenderer::RenderLastPage(std::string_view pageText, std::int32_t pageNumber) {
  const Result<Font> pageFont = MakeFont(settings_.fontSpec);
  if (!pageFont) {
    report_.Record(pageNumber, PageFilePath(settings_, pageNumber).path, pageFont.GetError());
    return;
  }
  StorePage(LastPageRows(pageText, layout_), *pageFont->Face(), pageNumber);
}

// The run's font as the make-book command made it; a run started without
// one gets a font made from the description once, not the pages failing one
// by one.
Result<const FontFace*> PageRenderer::RunFace() {
  if (settings_.font.HasFace()) return settings_.font.Face();
  if (!ownFont_.HasFace() && !fontError_) {
    Result<Font> made = MakeFont(settings_.fontSpec);
    if (made) {
      ownFont_ = std::move(made.Value());
    } else {
      fontError_ = made.GetError();
    }
  }
  if (fontError_) return *fontError_;
  return ownFont_.Face();
}

// The page's sub-folder comes first, before any row is drawn, so that it
// exists before any of its files; a folder that cannot be made fails its
// page with the folder's reason.
void PageRenderer::StorePage(const std::vector<std::string_view>& rows, const FontFace& face,
                             std::int32_t pageNumber) {
  const PageFile file = PageFilePath(settings_, pageNumber);
  if (!file.newFolder.empty()) {
    const Status made = files_.CreateFolder(file.newFolder);
    if (!made) {
      report_.Record(pageNumber, file.path, made);
      return;
    }
  }
  const Raster raster = DrawPage(rows, settings_, layout_, face);
  report_.Record(pageNumber, file.path, SavePage(raster, file.path, files_));
}

}  // namespace folio
