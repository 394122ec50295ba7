#include "cli/ManyBooks.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <system_error>

#include "cli/BookNames.h"
#include "cli/BooksSummary.h"
#include "cli/ExitStatus.h"
#include "cli/NovelPlace.h"
#include "cli/OneBook.h"
#include "cli/ProgressBar.h"
#include "cli/SettingsNotices.h"
#include "cli/StopSignals.h"
#include "engine/disk/PageFileChecks.h"
#include "engine/run/MakeBook.h"

namespace folio::cli {

namespace {

constexpr const char* kTold = "folio-make: ";

struct Novel {
  NamedNovel named;
  BookSettings settings;               // with its own book folder
  std::optional<std::string> refusal;  // why it alone cannot be made
  double bytes = 1;                    // its weight in the time left
};

// Every novel counts for something, so that empty ones still move the bar.
double WeightOf(const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 1 : std::max<double>(1, size);
}

// What refuses a novel on its own, before any book is made: a name that
// cannot be a folder's, a folder past the system's limits, a novel that is a
// page file of one of the books (which, made first, would replace it).
std::optional<std::string> RefusalOf(const Novel& novel, const std::vector<Novel>& all) {
  if (!novel.named.bookFolder) return novel.named.bookFolder.GetError().message;
  if (const auto refused = CheckBookFolderLimits(novel.settings)) return refused->message;
  for (const Novel& other : all) {
    if (!other.named.bookFolder) continue;
    if (const Status apart = CheckNovelIsNoPage(novel.named.path, other.settings); !apart) {
      return apart.GetError().message;
    }
  }
  return std::nullopt;
}

std::vector<Novel> Shelve(std::vector<NamedNovel> named, const BookSettings& settings) {
  std::vector<Novel> novels;
  for (NamedNovel& each : named) {
    Novel& novel = novels.emplace_back(Novel{std::move(each), settings, {}, 1});
    if (novel.named.bookFolder) novel.settings.bookFolder = *novel.named.bookFolder;
    novel.bytes = WeightOf(novel.named.path);
  }
  for (Novel& novel : novels) novel.refusal = RefusalOf(novel, novels);
  return novels;
}

// The shares of all the novels' text before and in each novel, for the bar.
ProgressBar::NovelInMany PlaceOf(const std::vector<Novel>& novels, std::size_t index) {
  double before = 0, all = 0;
  for (std::size_t i = 0; i < novels.size(); ++i) {
    if (i < index) before += novels[i].bytes;
    all += novels[i].bytes;
  }
  return {static_cast<std::int32_t>(index + 1), static_cast<std::int32_t>(novels.size()),
          novels[index].named.name, before / all, novels[index].bytes / all};
}

// Each novel in turn, until a stop: after it, none is begun.
std::vector<BookOutcome> MakeEach(const std::vector<Novel>& novels, const CliOptions& options,
                                  const MissingStreams& missing, const Result<Font>& font) {
  std::optional<ProgressBar> bar;
  if (ErrorIsWatched(options.quiet)) bar.emplace(std::cerr);
  std::vector<BookOutcome> outcomes;
  for (std::size_t i = 0; i < novels.size(); ++i) {
    const Novel& novel = novels[i];
    BookOutcome& outcome = outcomes.emplace_back(BookOutcome{novel.named.name, std::nullopt});
    if (StopRequested()) continue;
    const std::string told = kTold + std::string("《") + novel.named.name + "》";
    if (novel.refusal) {
      outcome.status = Refuse(told, *novel.refusal);
      continue;
    }
    if (bar) bar->StartNovel(PlaceOf(novels, i));
    outcome.status = MakeOneBook(novel.named.path, std::nullopt,
                                 {.options = options,
                                  .settings = novel.settings,
                                  .font = font,
                                  .missing = missing,
                                  .bar = bar ? &*bar : nullptr,
                                  .told = told});
  }
  return outcomes;
}

}  // namespace

int MakeManyBooks(const CliOptions& options, const MissingStreams& missing) {
  const Result<Font> font = MakeFont(options.settings.fontSpec, options.settings.fontFile);
  if (const std::optional<SettingsError> refused = CheckBookSettings(options.settings, font)) {
    return Refuse(kTold, refused->message);
  }
  Result<std::vector<NamedNovel>> named = NameBooks(options.novels, options.settings.bookFolder);
  if (!named) return Refuse(kTold, named.GetError().message);
  const std::vector<Novel> novels = Shelve(std::move(named.Value()), options.settings);
  TellSettingsNotices(options.settings, *font);
  const std::vector<BookOutcome> outcomes = MakeEach(novels, options, missing, font);
  const bool told = WriteStandardOutput(BooksSummary(outcomes) + "\n", missing);
  return std::max(WorstStatus(outcomes), told ? kAllWritten : kPagesFailed);
}

}  // namespace folio::cli
