#include "cli/OneBook.h"

#include <iostream>

#include "cli/BookFolder.h"
#include "cli/ExitStatus.h"
#include "cli/ReadingNotices.h"
#include "cli/StopSignals.h"
#include "engine/disk/DisplayPath.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/BookChapters.h"
#include "engine/run/MakeBook.h"
#include "engine/text/TextLineSource.h"

namespace folio::cli {

namespace {

// Only the command line cleans, so only it says how; the notice of old
// pages ends the message it follows.
constexpr const char* kCleanHint = "可以用 --clean 删除它们。";

// The book text a page holds, against which a novel is short; none when the
// settings lay out no page, which the run refuses in its own words.
std::size_t PageBytes(const BookSettings& settings) {
  const Result<PageLayout> layout = ComputePageLayout(settings);
  return layout ? std::size_t(layout->pageBytes) : 0;
}

void TellReading(const InputText& input, const OneBookRun& run) {
  const std::optional<std::string> notices[] = {
      MixedFileNotice(input),
      GuessNotice(input, input.lineBytes.size() < PageBytes(run.settings),
                  ErrorIsWatched(run.options.quiet), kChooseEncoding),
      NulNotice(input),
      ReplacementNotice(input),
  };
  for (const std::optional<std::string>& notice : notices) {
    if (notice) std::cerr << run.told << *notice << "\n";
  }
}

Result<RunReport> RunBook(std::string cp936, const OneBookRun& run) {
  const TextLineSource lines(std::move(cp936));
  ProgressSink progress;
  if (run.bar) progress = [bar = run.bar](const ProgressStep& step) { bar->Show(step); };
  StopOnSignals();
  const Result<RunReport> report = MakeBook(lines, run.settings, run.font, progress, {},
                                            RunOptions{.jobs = run.options.jobs,
                                                       .stop = &StopRequested(),
                                                       .cleanOldPages = run.options.clean,
                                                       .syncToDisk = run.options.sync});
  if (run.bar) {
    if (report) run.bar->ShowPagesMade(report->pagesMade);
    run.bar->Finish();
  }
  return report;
}

// Nothing but line ends and spaces: what a pipeline that failed before its
// first line gives, more often than a novel meant to be blank.
bool IsEmptyText(const std::string& cp936) {
  return cp936.find_first_not_of(" \t\r\n") == std::string::npos;
}

std::string NovelName(const std::string& novel) {
  return novel == "-" ? std::string("标准输入") : "小说“" + novel + "”";
}

// An empty novel still makes its one page with the page mark, as the window
// does; but a book cleaned in its favour would be lost to a blank page.
Status CheckEmptyNovel(const std::string& novel, const std::string& cp936, const OneBookRun& run) {
  if (!IsEmptyText(cp936)) return Ok();
  if (run.options.clean) {
    return Error{NovelName(novel) +
                 "是空的，没有文字。用了 --clean 时不拿空白的一页换掉书籍文件夹里的书。"};
  }
  std::cerr << run.told << "注意：" << NovelName(novel) << "是空的，书只有一张空白的页。\n";
  return Ok();
}

// Old pages go only with a whole new book; otherwise they all stay.
void TellCleaning(const RunReport& report, const OneBookRun& run) {
  if (report.cleaningFailure) {
    std::cerr << run.told << *report.cleaningFailure << "\n";
  } else if (Failed(report)) {
    std::cerr << run.told << "书籍没有做完整，没有删除旧的图片文件。\n";
  } else {
    std::cerr << run.told << "已删除书籍文件夹里 " << report.oldPagesRemoved
              << " 个旧的图片文件。\n";
  }
}

// The run's end: what was removed, what failed or was left, and where the
// book is. Gives the exit status.
int TellEnd(const RunReport& report, const OneBookRun& run) {
  if (run.options.clean) TellCleaning(report, run);
  // A failed run's end message tells of damaged glyphs itself.
  if (!Failed(report) && report.brokenGlyphs.count != 0) {
    std::cerr << run.told << BrokenGlyphsNotice(report) << "\n";
  }
  if (!Failed(report) && report.missingCharacters.count != 0) {
    std::cerr << run.told << MissingCharactersNotice(report.missingCharacters) << "\n";
  }
  if (!Failed(report) && !report.contentsLeftOut.empty()) {
    std::cerr << run.told << ContentsNotice(report) << "\n";
  }
  if (Failed(report) || report.oldPagesLeft != 0) {
    const std::string told = Failed(report) ? EndMessage(report) : OldPagesNotice(report);
    const bool hint = report.oldPagesLeft != 0 && !run.options.clean;
    std::cerr << run.told << told << (hint ? kCleanHint : "") << "\n";
  }
  const std::string where = report.bookFile.empty() ? run.settings.bookFolder : report.bookFile;
  const bool told = WriteStandardOutput("已写出 " + std::to_string(report.pagesWritten) +
                                            " 张图片，放在 “" + DisplayPath(where) + "”。\n",
                                        run.missing);
  if (report.stopped) return kStopped;
  return !Failed(report) && !report.cleaningFailure && told ? kAllWritten : kPagesFailed;
}

// Each chapter's page and title, one a line, and how many there are; the
// book is not made.
int ListChapters(const std::string& lineBytes, const OneBookRun& run) {
  const Result<std::vector<Chapter>> chapters =
      FindChapters(TextLineSource(std::string(lineBytes)), run.settings);
  if (!chapters) return Refuse(run.told, chapters.GetError().message);
  std::string list;
  for (const Chapter& chapter : *chapters) {
    list += "第 " + std::to_string(chapter.page) + " 页\t" + chapter.title + "\n";
  }
  list +=
      chapters->empty() ? "没有找到章节。\n" : "共 " + std::to_string(chapters->size()) + " 章。\n";
  return WriteStandardOutput(list, run.missing) ? kAllWritten : kPagesFailed;
}

}  // namespace

int MakeOneBook(const std::string& novel, std::optional<Result<InputText>> read,
                const OneBookRun& run) {
  Result<InputText> input = read ? std::move(*read) : ReadInputText(novel, run.options.encoding);
  if (!input) return Refuse(run.told, input.GetError().message);
  if (const Status readable = CheckReading(*input); !readable) {
    return Refuse(run.told, readable.GetError().message);
  }
  TellReading(*input, run);
  if (const Status filled = CheckEmptyNovel(novel, input->lineBytes, run); !filled) {
    return Refuse(run.told, filled.GetError().message);
  }
  if (run.options.listChapters) return ListChapters(input->lineBytes, run);
  if (const Status made = MakeBookFolder(run.settings.bookFolder); !made) {
    return Refuse(run.told, made.GetError().message);
  }
  const Result<RunReport> report = RunBook(std::move(input.Value().lineBytes), run);
  if (!report) return Refuse(run.told, report.GetError().message);
  return TellEnd(*report, run);
}

}  // namespace folio::cli
