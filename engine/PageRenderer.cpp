#include "engine/PageRenderer.h"

#include <utility>

#include "engine/FontFace.h"
#include "engine/InOrderWork.h"
#include "engine/PageCutting.h"
#include "engine/PageDrawing.h"
#include "engine/PageFilePath.h"
#include "engine/SavePage.h"

namespace folio {
namespace {

// Encoded pages waiting for their turn to be written, per thread: enough to
// keep every thread busy while one page takes longer than the others.
constexpr int kPagesInFlightPerThread = 4;

}  // namespace

PageRenderer::PageRenderer(const BookSettings& settings, const PageLayout& layout,
                           ProgressSink progress, FileSystem& files, int threads)
    : settings_(settings),
      layout_(layout),
      progress_(std::move(progress)),
      files_(files),
      threads_(threads) {}

std::int32_t PageRenderer::MakeFullPages(std::int32_t firstPage, std::string_view bookText) {
  const auto count = static_cast<std::int32_t>(bookText.size() / std::size_t(layout_.pageBytes));
  const Result<const FontFace*> face = RunFace();
  RunInOrder<Result<ImageBytes>>(
      count, threads_, kPagesInFlightPerThread * threads_,
      [&](std::int32_t i) {
        const std::int32_t pageNumber = firstPage + i;
        return DrawFullPage(FullPageText(FullPageSlice(bookText, i + 1, layout_), pageNumber),
                            pageNumber, face);
      },
      [&](std::int32_t i, const Result<ImageBytes>& image) {
        StorePage(firstPage + i, image);
        if (progress_) progress_(PagesStep(i, count));
      });
  if (progress_) progress_(PagesDoneStep(count));
  return count;
}

void PageRenderer::RenderPage(std::string_view pageText, std::int32_t pageNumber) {
  StorePage(pageNumber, DrawFullPage(pageText, pageNumber, RunFace()));
}

void PageRenderer::RenderLastPage(std::string_view pageText, std::int32_t pageNumber) {
  const Result<Font> pageFont = MakeFont(settings_.fontSpec);
  if (!pageFont) {
    StorePage(pageNumber, pageFont.GetError());
    return;
  }
  StorePage(pageNumber,
            DrawAndEncode(LastPageRows(pageText, layout_), *pageFont->Face(), pageNumber));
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

Result<ImageBytes> PageRenderer::DrawFullPage(std::string_view pageText, std::int32_t pageNumber,
                                              const Result<const FontFace*>& face) const {
  if (!face) return face.GetError();
  return DrawAndEncode(FullPageRows(pageText, layout_), **face, pageNumber);
}

// Runs on any of the run's threads: it touches neither the disk nor the
// report.
Result<ImageBytes> PageRenderer::DrawAndEncode(const std::vector<std::string_view>& rows,
                                               const FontFace& face,
                                               std::int32_t pageNumber) const {
  const PageFile file = PageFilePath(settings_, pageNumber);
  return EncodePage(DrawPage(rows, settings_, layout_, face), file.path);
}

// In page order. The page's sub-folder comes first, so that it exists before
// any of its files; a folder that cannot be made fails its page with the
// folder's reason.
void PageRenderer::StorePage(std::int32_t pageNumber, const Result<ImageBytes>& image) {
  const PageFile file = PageFilePath(settings_, pageNumber);
  if (!file.newFolder.empty()) {
    const Status made = files_.CreateFolder(file.newFolder);
    if (!made) {
      report_.Record(pageNumber, file.path, made);
      return;
    }
  }
  if (!image) {
    report_.Record(pageNumber, file.path, image.GetError());
    return;
  }
  report_.Record(pageNumber, file.path, files_.WriteFile(file.path, *image));
}

}  // namespace folio
