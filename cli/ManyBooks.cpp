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
#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileSystem.h"
#include "engine/disk/PageFileChecks.h"
#include "engine/run/MakeBook.h"
#include "engine/text/Conversions.h"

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
// cannot be a folder's, a folder past the system's limits.
std::optional<std::string> RefusalOf(const Novel& novel) {
  if (!novel.named.bookFolder) return novel.named.bookFolder.GetError().message;
  if (const auto refused = CheckBookFolderLimits(novel.settings)) return refused->message;
  return std::nullopt;
}

// A novel or the font file that one of the books would destroy (made, or
// cleaned at its end, it would replace or remove it) refuses them all: one
// book refused alone would still be cleaned away by the book around it.
Status CheckNothingReadIsDestroyed(const std::vector<Novel>& novels, bool clean) {
  for (const Novel& book : novels) {
    if (!book.named.bookFolder) continue;
    if (const Status apart = CheckFontFileOutsideBook(book.settings, clean); !apart) return apart;
    for (const Novel& novel : novels) {
      const Status apart = CheckNovelOutsideBook(novel.named.path, book.settings, clean);
      if (!apart) return apart;
    }
  }
  return Ok();
}

std::vector<Novel> Shelve(std::vector<NamedNovel> named, const BookSettings& settings) {
  std::vector<Novel> novels;
  for (NamedNovel& each : named) {
    Novel& novel = novels.emplace_back(Novel{std::move(each), settings, {}, 1});
    if (novel.named.bookFolder) novel.settings.bookFolder = *novel.named.bookFolder;
    novel.bytes = WeightOf(novel.named.path);
  }
  for (Novel& novel : novels) novel.refusal = RefusalOf(novel);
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

// The folder the books go into, once for all of them rather than once for
// each novel it would refuse.
Status CheckShelf(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path native = NativePath(folder);
  if (!std::filesystem::exists(native, error) || std::filesystem::is_directory(native, error)) {
    return Ok();
  }
  return Error{"“" + DisplayPath(folder) +
               "”不是文件夹：几本小说的书籍放在 -o 指明的文件夹里，每本一个子文件夹。"
               "请换一个文件夹。"};
}

}  // namespace

int MakeManyBooks(const CliOptions& options, const MissingStreams& missing) {
  const Result<Font> font = MakeFont(options.settings.fontSpec, options.settings.fontFile);
  if (const std::optional<SettingsError> refused = CheckBookSettings(options.settings, font)) {
    return Refuse(kTold, refused->message);
  }
  if (const std::optional<SettingsError> refused = CheckConversion(options.settings)) {
    return Refuse(kTold, refused->message);
  }
  if (const Status shelf = CheckShelf(options.settings.bookFolder); !shelf) {
    return Refuse(kTold, shelf.GetError().message);
  }
  Result<std::vector<NamedNovel>> named = NameBooks(options.novels, options.settings.bookFolder);
  if (!named) return Refuse(kTold, named.GetError().message);
  const std::vector<Novel> novels = Shelve(std::move(named.Value()), options.settings);
  if (const Status safe = CheckNothingReadIsDestroyed(novels, options.clean); !safe) {
    return Refuse(kTold, safe.GetError().message);
  }
  TellSettingsNotices(options.settings, *font);
  const std::vector<BookOutcome> outcomes = MakeEach(novels, options, missing, font);
  const bool told = WriteStandardOutput(BooksSummary(outcomes) + "\n", missing);
  return std::max(WorstStatus(outcomes), told ? kAllWritten : kPagesFailed);
}

}  // namespace folio::cli
