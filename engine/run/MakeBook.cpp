#include "engine/run/MakeBook.h"

#include <algorithm>
#include <thread>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileOutsideBook.h"
#include "engine/disk/OldPages.h"
#include "engine/disk/OneFileBook.h"
#include "engine/disk/PageFileChecks.h"
#include "engine/font/Font.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageCutting.h"
#include "engine/layout/PageFilePath.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/PageWriter.h"
#include "engine/run/ResourceShortage.h"
#include "engine/run/SavePage.h"
#include "engine/text/Conversions.h"
#include "engine/text/PagedBook.h"

namespace folio {
namespace {

int RunThreads(const RunOptions& options) {
  if (options.jobs > 0) return options.jobs;
  return std::max(1, int(std::thread::hardware_concurrency()));
}

bool StopAsked(const std::atomic<bool>* stop) { return stop && stop->load(); }

// What a run learns of the book from its text, beside its pages.
struct BookFindings {
  bool lookForChapters = false;
  MissingCharacters missing;
  std::vector<Chapter> chapters;
  std::string contentsLeftOut;
};

// The book text, its full pages, then the last page; false when stopped
// before the last page.
bool MakePages(const LineSource& lines, const BookSettings& settings, const ProgressSink& progress,
               const PageLayout& layout, PageWriter& writer, const std::atomic<bool>* stop,
               const Result<Font>& font, BookFindings& findings) {
  PagedBook book = BuildPagedBook(
      lines, settings, layout, findings.lookForChapters,
      [&progress](std::int32_t line, std::int32_t lineCount) {
        if (progress) progress(TextStep(line, lineCount));
      },
      stop);
  // A text cut short by a stop makes no page.
  if (StopAsked(stop)) return false;
  const std::string& bookText = book.text;
  const ClusterList& clusters = book.clusters;
  if (font && !clusters.Empty()) findings.missing = FindMissingCharacters(clusters, *font->Face());
  findings.chapters = std::move(book.chapters);
  findings.contentsLeftOut = std::move(book.contentsLeftOut);
  std::int32_t fullPageCount = 0;
  if (bookText.size() > std::size_t(layout.pageBytes)) {
    fullPageCount = writer.WriteFullPages(1, bookText, &clusters);
  }
  if (StopAsked(stop)) return false;
  const std::int32_t lastPage = fullPageCount + 1;
  const std::string_view lastSlice = LastPageSlice(bookText, fullPageCount, layout);
  const ClusterCursor lastClusters{
      &clusters, clusters.Empty() ? 0
                                  : CountClusters(std::string_view(bookText).substr(
                                        0, std::size_t(lastSlice.data() - bookText.data())))};
  writer.WriteLastPage(LastPageText(lastSlice, lastPage), lastPage, lastClusters);
  return true;
}

// A one-file book is kept only whole: a run that was stopped (even while
// the archive was being closed), broke off or lost a page gives its archive
// up, and none of its pages stays written.
void EndOneFileBook(OneFileBook& archive, RunReport& report, const RunOptions& options) {
  const auto giveUp = [&] {
    archive.Discard();
    report.pagesWritten = 0;
  };
  if (StopAsked(options.stop)) report.stopped = true;
  if (report.stopped || report.brokenOff) return giveUp();
  if (report.pagesFailed != 0) {
    giveUp();
    report.bookFileFailure =
        "书籍文件“" + DisplayPath(archive.Path()) + "”没有写出：有图片没能保存。";
    return;
  }
  const Status closed = archive.Close(report.pagesMade, report.chapters, options.syncToDisk);
  // A stop that came while the archive was closed is honoured all the same.
  if (StopAsked(options.stop)) {
    report.stopped = true;
    return giveUp();
  }
  const Status placed = closed ? archive.Place() : closed;
  if (!placed) {
    giveUp();
    report.bookFileFailure = placed.GetError().message;
    return;
  }
  report.bookFile = archive.Path();
}

// What the run wrote or removed reaches the disk before it is said to be
// done; a run that touched nothing has nothing to put there.
void SyncBook(FileSystem& files, const BookSettings& settings, RunReport& report) {
  if (report.pagesWritten == 0 && report.oldPagesRemoved == 0) return;
  if (const Status synced = files.SyncFolder(settings.bookFolder); !synced) {
    report.syncFailure = synced.GetError().message;
  }
}

// The earlier book's pages go only once the new book is whole: a run that
// fails or is stopped leaves the old book as it was, but for the pages the
// new one wrote over. Those still there are counted either way.
void TidyOldPages(FileSystem& files, const BookSettings& settings, bool clean, RunReport& report) {
  // A one-file book has no page files of its own: every one is older.
  const std::int32_t ownPages = report.oneFileBook ? 0 : report.pagesMade;
  const bool whole = !Failed(report);
  if (clean && whole) {
    const Result<std::int32_t> removed = RemoveOldPages(files, settings, ownPages);
    if (removed)
      report.oldPagesRemoved = *removed;
    else
      report.cleaningFailure = removed.GetError().message;
  }
  report.oldPagesLeft = std::int32_t(FindOldPages(files, settings, ownPages).size());
}

}  // namespace

std::optional<SettingsError> CheckBookSettings(const BookSettings& settings,
                                               const Result<Font>& font) {
  if (const Result<PageLayout> layout = ComputePageLayout(settings); !layout) {
    // A font without height fits no picture; otherwise the picture is what
    // is too small for the font.
    const BookField field =
        settings.fontSpec.lfHeight == 0 ? BookField::kFont : BookField::kImageSize;
    return SettingsError{field, layout.GetError().message};
  }
  if (std::optional<SettingsError> format = CheckPageFormat(settings)) return format;
  if (std::optional<SettingsError> limits = CheckBookFolderLimits(settings)) return limits;
  if (std::optional<SettingsError> conversion = CheckConversion(settings)) return conversion;
  if (!font) return SettingsError{BookField::kFont, font.GetError().message};
  if (!settings.fontFile.empty()) {
    const Status apart = CheckFileOutsideBook(settings.fontFile, "字体文件", settings, false);
    if (!apart) return SettingsError{BookField::kFont, apart.GetError().message};
  }
  return std::nullopt;
}

Result<RunReport> MakeBook(const LineSource& lines, const BookSettings& settings,
                           const Result<Font>& font, const ProgressSink& progress,
                           const RunEnd& end, const RunOptions& options) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  if (!layout) return layout.GetError();
  FileSystem& files = options.files ? *options.files : LocalFileSystem();
  // Held to the end: the book folder is this run's alone.
  const Result<FolderLock> folder = files.LockFolder(settings.bookFolder);
  if (!folder) return folder.GetError();
  // Only the run that holds the folder can tell what dead runs left from
  // what a run at work is staging.
  if (folder->Held()) files.RemoveLeftovers(settings.bookFolder);

  const std::size_t brokenGlyphsBefore = font ? font->Face()->BrokenGlyphCount() : 0;
  const std::unique_ptr<OneFileBook> oneFile = BeginOneFileBook(files, settings);
  if (oneFile && oneFile->BeginFailure()) return *oneFile->BeginFailure();
  PageWriter writer(settings, *layout, font, progress, oneFile ? *oneFile : files,
                    RunThreads(options), options.stop,
                    options.encoder ? options.encoder : PageEncoder(EncodeImage));
  bool lastPageMade = false;
  BookFindings findings;
  findings.lookForChapters = oneFile || options.findChapters;
  const std::optional<std::string> shortage = ResourceShortage([&] {
    lastPageMade =
        MakePages(lines, settings, progress, *layout, writer, options.stop, font, findings);
  });
  RunReport report = writer.Report();
  report.missingCharacters = std::move(findings.missing);
  report.chapters = std::move(findings.chapters);
  report.contentsLeftOut = std::move(findings.contentsLeftOut);
  report.brokenOff = shortage;
  if (font) report.brokenGlyphs = font->Face()->BrokenGlyphsAfter(brokenGlyphsBefore);
  report.oneFileBook = oneFile != nullptr;
  if (!lastPageMade && !shortage) report.stopped = true;
  if (oneFile) EndOneFileBook(*oneFile, report, options);
  TidyOldPages(files, settings, options.cleanOldPages, report);
  if (options.syncToDisk) SyncBook(files, settings, report);
  if (end) end(report);
  return report;
}

}  // namespace folio
