#include <algorithm>
#include <clocale>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>
#include <system_error>

#include "cli/CliOptions.h"
#include "cli/ExitStatus.h"
#include "cli/InputText.h"
#include "cli/ManyBooks.h"
#include "cli/NovelPlace.h"
#include "cli/OneBook.h"
#include "cli/ProgressBar.h"
#include "cli/SettingsNotices.h"
#include "cli/StandardStreams.h"
#include "cli/StopSignals.h"
#include "engine/run/MakeBook.h"
#include "engine/run/WriteSignals.h"
#include "engine/text/Conversions.h"

using namespace folio;

namespace {

constexpr const char* kTold = "folio-make: ";

bool IsPlainFile(const std::string& novel) {
  std::error_code error;
  return novel != "-" && std::filesystem::is_regular_file(novel, error);
}

// Everything that can be refused is, before the book folder is touched.
// The font is opened once, for the checks and the run; one that cannot be
// made is refused by the checks, after what they look at first. Opening
// it and reading a novel file each take a few per cent of a whole book's
// time before its first page, so they go side by side; what is refused is
// still refused in the same order. Anything but a plain file (standard
// input, a pipe, a terminal) is read only once the checks let it be.
int MakeTheOnlyBook(const cli::CliOptions& options, const cli::MissingStreams& missing) {
  const std::string& novel = options.novels.front();
  std::future<Result<Font>> opening = std::async(
      std::launch::async | std::launch::deferred,
      [&settings = options.settings] { return MakeFont(settings.fontSpec, settings.fontFile); });
  std::optional<Result<cli::InputText>> novelFile;
  if (IsPlainFile(novel)) novelFile.emplace(cli::ReadInputText(novel, options.encoding));
  const Result<Font> font = opening.get();
  if (const std::optional<SettingsError> refused = CheckBookSettings(options.settings, font)) {
    return cli::Refuse(kTold, refused->message);
  }
  if (const std::optional<SettingsError> refused = CheckConversion(options.settings)) {
    return cli::Refuse(kTold, refused->message);
  }
  for (const Status& apart : {cli::CheckFontFileOutsideBook(options.settings, options.clean),
                              cli::CheckNovelOutsideBook(novel, options.settings, options.clean)}) {
    if (!apart) return cli::Refuse(kTold, apart.GetError().message);
  }
  cli::TellSettingsNotices(options.settings, *font);
  if (const Status stdinOpen = cli::CheckStandardInput(novel, missing); !stdinOpen) {
    return cli::Refuse(kTold, stdinOpen.GetError().message);
  }
  std::optional<cli::ProgressBar> bar;
  if (cli::ErrorIsWatched(options.quiet)) bar.emplace(std::cerr);
  return cli::MakeOneBook(novel, std::move(novelFile),
                          {.options = options,
                           .settings = options.settings,
                           .font = font,
                           .missing = missing,
                           .bar = bar ? &*bar : nullptr});
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons (a folder that cannot be made) in the user's language.
  std::setlocale(LC_MESSAGES, "");
  const cli::MissingStreams missing = cli::HoldMissingStandardStreams();
  MakeWriteSignalsFailWrites();

  const cli::ParsedCommandLine parsed = cli::ParseCommandLine(argc, argv);
  if (parsed.exitStatus) return *parsed.exitStatus;
  const int status = parsed.options.novels.size() > 1 ? cli::MakeManyBooks(parsed.options, missing)
                                                      : MakeTheOnlyBook(parsed.options, missing);
  // A stop that came after the last page (while a book was closed or put
  // on the disk) still ends the run as stopped: a script must not take a
  // run the user broke off for a finished one.
  return cli::StopRequested() ? std::max(status, cli::kStopped) : status;
}
