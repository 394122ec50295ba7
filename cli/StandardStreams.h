#pragma once

#include <string>

#include "engine/settings/Result.h"

namespace folio::cli {

// The standard streams the program was started without (`<&-`, `>&-`).
struct MissingStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens each missing standard stream on /dev/null, so that no file opened
// later takes its number: a font file would otherwise be read as the novel
// from standard input, and a page could get the line meant for standard
// output. Gives which were missing, for what needs them to tell.
MissingStreams HoldMissingStandardStreams();

// Refuses "-" as the novel when there was no standard input to read it from.
Status CheckStandardInput(const std::string& novel, const MissingStreams& missing);

// Whether a person is watching standard error: a terminal, and no -q. A log
// or a pipe gets neither progress nor what a person would like to hear.
bool ErrorIsWatched(bool quiet);

// Writes `text` on standard output and gives whether it arrived. A device
// that refuses it (a full disk) is told on standard error; a reader who left
// (a closed stream, a pipe whose reader is gone) is not told again.
bool WriteStandardOutput(const std::string& text, const MissingStreams& missing);

}  // namespace folio::cli
