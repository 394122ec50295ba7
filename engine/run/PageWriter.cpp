#include "engine/run/PageWriter.h"

#include <utility>

#include "engine/disk/BookFileName.h"
#include "engine/disk/StagedFile.h"
#include "engine/draw/PageDrawing.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageCutting.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/InOrderWork.h"
#include "engine/run/SavePage.h"

namespace folio {
namespace {

// Pages waiting for their turn to be placed, per thread: enough to keep
// every thread busy while one page takes longer than the others.
constexpr int kPagesInFlightPerThread = 4;

// Where each of `count` full pages' clusters start: pages are drawn out of
// order, each needs the count of those before it. None for a text without
// placeholders, which most books are.
std::vector<std::size_t> FirstClusters(std::string_view bookText, std::int32_t count,
                                       const ClusterList* clusters, const PageLayout& layout) {
  std::vector<std::size_t> first;
  if (clusters == nullptr || clusters->Empty()) return first;
  first.reserve(std::size_t(count));
  std::size_t before = 0;
  for (std::int32_t page = 1; page <= count; ++page) {
    first.push_back(before);
    before += CountClusters(FullPageSlice(bookText, page, layout));
  }
  return first;
}

}  // namespace

PageWriter::PageWriter(const BookSettings& settings, const PageLayout& layout, Result<Font> font,
                       ProgressSink progress, FileSystem& files, int threads,
                       const std::atomic<bool>* stop, PageEncoder encoder)
    : settings_(settings),
      layout_(layout),
      fullPageFont_(std::move(font)),
      progress_(std::move(progress)),
      files_(files),
      threads_(threads),
      stop_(stop),
      encoder_(std::move(encoder)),
      bookFile_(BookFilePath(settings)) {}

std::int32_t PageWriter::WriteFullPages(std::int32_t firstPage, std::string_view bookText,
                                        const ClusterList* clusters) {
  const auto count = static_cast<std::int32_t>(bookText.size() / std::size_t(layout_.pageBytes));
  const std::vector<std::size_t> firstClusters = FirstClusters(bookText, count, clusters, layout_);
  const std::int32_t made = RunInOrder<Result<StagedFile>>(
      count, threads_, kPagesInFlightPerThread * threads_,
      [&](std::int32_t i) {
        const std::int32_t pageNumber = firstPage + i;
        const std::string text = FullPageText(FullPageSlice(bookText, i + 1, layout_), pageNumber);
        const ClusterCursor cursor{clusters, firstClusters.empty() ? 0 : firstClusters[i]};
        return Stage(pageNumber, DrawFullPage(text, pageNumber, cursor));
      },
      [&](std::int32_t i, Result<StagedFile>& page) {
        StorePage(firstPage + i, page);
        if (progress_) progress_(PagesStep(i, count));
      },
      stop_);
  if (made < count) {
    report_.stopped = true;
    return made;
  }
  if (progress_) progress_(PagesDoneStep(count));
  return count;
}

// The last page's font is made from the settings' description as the full
// pages' font was, so when that one opened it is the same face: sharing it
// draws the same pixels and spares opening the font file again, which took
// as long as a hundred pages. Only a run whose font failed tries afresh.
void PageWriter::WriteLastPage(std::string_view pageText, std::int32_t pageNumber,
                               ClusterCursor clusters) {
  const Result<Font> pageFont =
      fullPageFont_ ? fullPageFont_ : MakeFont(settings_.fontSpec, settings_.fontFile);
  if (!pageFont) {
    Result<StagedFile> failed = pageFont.GetError();
    StorePage(pageNumber, failed);
    return;
  }
  const Result<ImageBytes> image =
      DrawAndEncode(LastPageRows(pageText, layout_), *pageFont->Face(), pageNumber, clusters);
  Result<StagedFile> page = Stage(pageNumber, image);
  StorePage(pageNumber, page);
}

Result<ImageBytes> PageWriter::DrawFullPage(std::string_view pageText, std::int32_t pageNumber,
                                            ClusterCursor clusters) const {
  if (!fullPageFont_) return fullPageFont_.GetError();
  return DrawAndEncode(FullPageRows(pageText, layout_), *fullPageFont_->Face(), pageNumber,
                       clusters);
}

// Runs on any of the run's threads: it touches neither the disk nor the
// report.
Result<ImageBytes> PageWriter::DrawAndEncode(const std::vector<std::string_view>& rows,
                                             const FontFace& face, std::int32_t pageNumber,
                                             ClusterCursor clusters) const {
  const PageFile file = PageFilePath(settings_, pageNumber);
  return EncodePage(DrawPage(rows, settings_, layout_, face, clusters), file.path, encoder_,
                    bookFile_);
}

// On any of the run's threads: the file waits under a hidden name in the
// folder it goes to, so that placing it renames it within that folder,
// whatever file system the folder is on (a sub-folder may be a link to
// another disk). Sub-folders are made in page order, so a page's own may
// not exist yet; the page then waits in the book folder, which exists from
// the start and is where that sub-folder will be made.
Result<StagedFile> PageWriter::Stage(std::int32_t pageNumber,
                                     const Result<ImageBytes>& image) const {
  if (!image) return image.GetError();
  const PageFile file = PageFilePath(settings_, pageNumber);
  const std::string& folder = files_.FolderExists(file.folder) ? file.folder : settings_.bookFolder;
  Result<std::string> staged = files_.StageFile(folder, file.path, *image);
  if (!staged) return staged.GetError();
  return StagedFile(files_, std::move(staged.Value()));
}

// In page order. The page's sub-folder comes first, so that it exists before
// any of its files; a folder that cannot be made fails its page with the
// folder's reason.
void PageWriter::StorePage(std::int32_t pageNumber, Result<StagedFile>& page) {
  const PageFile file = PageFilePath(settings_, pageNumber);
  if (!file.newFolder.empty()) {
    const Status made = files_.CreateFolder(file.newFolder);
    if (!made) {
      report_.Record(pageNumber, file.path, made);
      return;
    }
  }
  if (!page) {
    report_.Record(pageNumber, file.path, page.GetError());
    return;
  }
  report_.Record(pageNumber, file.path, page.Value().PlaceAt(file.path));
}

}  // namespace folio
