#pragma once

#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "cli/InputText.h"
#include "cli/ProgressBar.h"
#include "cli/StandardStreams.h"
#include "engine/font/Font.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// What making one novel's book takes besides the novel.
struct OneBookRun {
  const CliOptions& options;     // how to read the novel, and the run's own options
  const BookSettings& settings;  // this book's, its folder among them
  const Result<Font>& font;      // opened and checked
  const MissingStreams& missing;
  ProgressBar* bar = nullptr;  // none: no progress shown
  // What starts each line on standard error: the program, and among several
  // novels which one the line is about.
  std::string told = "folio-make: ";
};

// Reads `novel` (unless `read` holds it already), makes the book folder and
// the book, and tells how it went: notices, failures and refusals on
// standard error, how many pages were written and where on standard output.
// The settings, the font and the novel's place are checked by the caller.
// Gives the exit status.
int MakeOneBook(const std::string& novel, std::optional<Result<InputText>> read,
                const OneBookRun& run);

}  // namespace folio::cli
