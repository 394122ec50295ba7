#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/InputText.h"
#include "engine/encoding/TextEncoding.h"
#include "engine/settings/BookSettings.h"

namespace folio::cli {

struct CliOptions {
  // Paths, or "-" for standard input when it is the only one. Several are
  // made each into its own folder inside the book folder.
  std::vector<std::string> novels;
  std::optional<TextEncoding> encoding;  // none: the novel's bytes tell it
  std::int32_t jobs = 0;                 // 0: one thread for each core
  bool quiet = false;                    // no progress bar even on a terminal
  bool clean = false;                    // the earlier book's pages removed first
  bool sync = true;                      // the book put on the disk before the run ends
  bool listChapters = false;             // the chapters printed, no book made
  BookSettings settings;                 // the wizard's defaults with the options applied

  bool operator==(const CliOptions&) const = default;
};

// Reads the command line. Gives the options, or the exit status after help,
// the version or an error has been printed.
struct ParsedCommandLine {
  CliOptions options;
  std::optional<int> exitStatus;
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

}  // namespace folio::cli
