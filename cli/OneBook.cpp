#include "cli/OneBook.h"

#include <iostream>

#include "cli/BookFolder.h"
#include "cli/ExitStatus.h"
#include "cli/ReadingNotices.h"
#include "cli/StopSignals.h"
#include "engine/disk/DisplayPath.h"
#include "engine/run/MakeBook.h"
#include "engine/text/TextLineSource.h"

namespace folio::cli {

namespace {

// Only the command line cleans, so only it says how; the notice of old
// pages ends the message it follows.
constexpr const char* kCleanHint = "可以用 --clean 先删除它们。";

bool Failed(const RunReport& report) {
  return report.pagesFailed != 0 || report.stopped || report.brokenOff || report.bookFileFailure;
}

void TellReading(const InputText& input, const OneBookRun& run) {
  const auto guess = GuessNotice(input);
  if (guess && ErrorIsWatched(run.options.quiet)) std::cerr << run.told << *guess << "\n";
  if (const auto replaced = ReplacementNotice(input)) std::cerr << run.told << *replaced << "\n";
}

Result<RunReport> RunBook(std::string cp936, const OneBookRun& run) {
  const TextLineSource lines(std::move(cp936));
  ProgressSink progress;
  if (run.bar) progress = [bar = run.bar](const ProgressStep& step) { bar->Show(step); };
  StopOnSignals();
  const Result<RunReport> report = MakeBook(
      lines, run.settings, run.font, progress, {},
      RunOptions{
          .jobs = run.options.jobs, .stop = &StopRequested(), .cleanOldPages = run.options.clean});
  if (run.bar) {
    if (report) run.bar->ShowPagesMade(report->pagesMade);
    run.bar->Finish();
  }
  return report;
}

// The run's end: what was removed, what failed or was left, and where the
// book is. Gives the exit status.
int TellEnd(const RunReport& report, const OneBookRun& run) {
  if (run.options.clean) {
    std::cerr << run.told << "已删除书籍文件夹里 " << report.oldPagesRemoved
              << " 个旧的图片文件。\n";
  }
  if (Failed(report) || report.oldPagesLeft != 0) {
    const std::string told = Failed(report) ? EndMessage(report) : OldPagesNotice(report);
    std::cerr << run.told << told << (report.oldPagesLeft != 0 ? kCleanHint : "") << "\n";
  }
  const std::string where = report.bookFile.empty() ? run.settings.bookFolder : report.bookFile;
  const bool told = WriteStandardOutput("已写出 " + std::to_string(report.pagesWritten) +
                                            " 张图片，放在 “" + DisplayPath(where) + "”。\n",
                                        run.missing);
  if (report.stopped) return kStopped;
  return report.pagesFailed == 0 && !report.brokenOff && !report.bookFileFailure && told
             ? kAllWritten
             : kPagesFailed;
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
  if (const Status made = MakeBookFolder(run.settings.bookFolder); !made) {
    return Refuse(run.told, made.GetError().message);
  }
  const Result<RunReport> report = RunBook(std::move(input.Value().cp936), run);
  if (!report) return Refuse(run.told, report.GetError().message);
  return TellEnd(*report, run);
}

}  // namespace folio::cli
