#include <unistd.h>

#include <atomic>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <system_error>

#include "cli/BookFolder.h"
#include "cli/CliOptions.h"
#include "cli/InputText.h"
#include "cli/NovelPlace.h"
#include "cli/ProgressBar.h"
#include "cli/ReadingNotices.h"
#include "cli/StandardStreams.h"
#include "engine/font/FontFace.h"
#include "engine/font/FontLookup.h"
#include "engine/run/DisplayPath.h"
#include "engine/run/MakeBook.h"
#include "engine/run/WriteSignals.h"
#include "engine/text/Cp936Codec.h"
#include "engine/text/CutCells.h"
#include "engine/text/TextLineSource.h"

using namespace folio;

namespace {

constexpr int kAllWritten = 0;
constexpr int kPagesFailed = 1;
constexpr int kRefused = 2;
constexpr int kStopped = 128 + SIGINT;  // as a shell reports a run ended by Ctrl-C

// Only the command line cleans, so only it says how; the notice of old
// pages ends the message it follows.
constexpr const char* kCleanHint = "可以用 --clean 先删除它们。";

// Ctrl-C (or a polite kill, or the terminal closing) lets the pages in hand
// be finished and stored, so that the book ends with whole pages and no
// half-written file; a second Ctrl-C ends the program at once.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void OnStopSignal(int) { stopRequested.store(true); }

void StopOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

int Refuse(const std::string& message) {
  std::cerr << "folio-make: " << message << "\n";
  return kRefused;
}

// The bar only for a person watching; a log or a pipe gets no progress.
std::optional<cli::ProgressBar> BarFor(const cli::CliOptions& options) {
  if (options.quiet || ::isatty(STDERR_FILENO) == 0) return std::nullopt;
  return std::optional<cli::ProgressBar>(std::in_place, std::cerr);
}

// A face name that this machine does not know is drawn in another face;
// the user hears which, rather than finding out from the pages.
void TellFaceInPlaceOfName(const BookSettings& settings, const FontFace& face) {
  const std::string asked = Cp936ToUtf8(settings.fontSpec.lfFaceName);
  if (!settings.fontFile.empty() || IsKnownFaceName(asked)) return;
  std::cerr << "folio-make: 注意：本机没有名为“" << asked << "”的字体，改用“" << face.Family()
            << "”。\n";
}

bool IsPlainFile(const std::string& novel) {
  std::error_code error;
  return novel != "-" && std::filesystem::is_regular_file(novel, error);
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons (a folder that cannot be made) in the user's language.
  std::setlocale(LC_MESSAGES, "");
  const cli::MissingStreams missing = cli::HoldMissingStandardStreams();
  MakeWriteSignalsFailWrites();

  cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  cli::CliOptions& options = parsed.options;

  // Everything that can be refused is, before the book folder is touched.
  // The font is opened once, for the checks and the run; one that cannot be
  // made is refused by the checks, after what they look at first. Opening
  // it and reading a novel file each take a few per cent of a whole book's
  // time before its first page, so they go side by side; what is refused is
  // still refused in the same order. Anything but a plain file (standard
  // input, a pipe, a terminal) is read only once the checks let it be.
  std::future<Result<Font>> opening = std::async(
      std::launch::async | std::launch::deferred,
      [&settings = options.settings] { return MakeFont(settings.fontSpec, settings.fontFile); });
  std::optional<Result<cli::InputText>> novelFile;
  if (IsPlainFile(options.input)) {
    novelFile.emplace(cli::ReadInputText(options.input, options.encoding));
  }
  const Result<Font> font = opening.get();
  if (const std::optional<SettingsError> refused = CheckBookSettings(options.settings, font)) {
    return Refuse(refused->message);
  }
  if (const Status apart = cli::CheckNovelIsNoPage(options.input, options.settings); !apart) {
    return Refuse(apart.GetError().message);
  }
  TellFaceInPlaceOfName(options.settings, *font->Face());
  for (const std::string& hint : CutCellsHints(options.settings)) {
    std::cerr << "folio-make: " << hint << "\n";
  }
  if (const Status stdinOpen = cli::CheckStandardInput(options.input, missing); !stdinOpen) {
    return Refuse(stdinOpen.GetError().message);
  }
  Result<cli::InputText> input =
      novelFile ? std::move(*novelFile) : cli::ReadInputText(options.input, options.encoding);
  if (!input) return Refuse(input.GetError().message);
  if (const Status readable = cli::CheckReading(*input); !readable) {
    return Refuse(readable.GetError().message);
  }
  const auto guess = cli::GuessNotice(*input);
  if (guess && !options.quiet && ::isatty(STDERR_FILENO) != 0) {
    std::cerr << "folio-make: " << *guess << "\n";
  }
  if (const auto replaced = cli::ReplacementNotice(*input)) {
    std::cerr << "folio-make: " << *replaced << "\n";
  }
  if (const Status made = cli::MakeBookFolder(options.settings.bookFolder); !made) {
    return Refuse(made.GetError().message);
  }

  const TextLineSource lines(std::move(input.Value().cp936));
  std::optional<cli::ProgressBar> bar = BarFor(options);
  ProgressSink progress;
  if (bar) progress = [&bar](const ProgressStep& step) { bar->Show(step); };
  StopOnSignals();
  const Result<RunReport> report =
      MakeBook(lines, options.settings, font, progress, {},
               RunOptions{options.jobs, nullptr, &stopRequested, options.clean});
  if (bar) {
    if (report) bar->ShowPagesMade(report->pagesMade);
    bar->Finish();
  }
  if (!report) return Refuse(report.GetError().message);

  if (options.clean) {
    std::cerr << "folio-make: 已删除书籍文件夹里 " << report->oldPagesRemoved
              << " 个旧的图片文件。\n";
  }
  const bool failed =
      report->pagesFailed != 0 || report->stopped || report->brokenOff || report->bookFileFailure;
  if (failed || report->oldPagesLeft != 0) {
    const std::string told = failed ? EndMessage(*report) : OldPagesNotice(*report);
    std::cerr << "folio-make: " << told << (report->oldPagesLeft != 0 ? kCleanHint : "") << "\n";
  }
  const bool told = cli::WriteStandardOutput(
      "已写出 " + std::to_string(report->pagesWritten) + " 张图片，放在 “" +
          DisplayPath(report->bookFile.empty() ? options.settings.bookFolder : report->bookFile) +
          "”。\n",
      missing);
  if (report->stopped) return kStopped;
  return report->pagesFailed == 0 && !report->brokenOff && !report->bookFileFailure && told
             ? kAllWritten
             : kPagesFailed;
}
