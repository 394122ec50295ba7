#pragma once

#include "cli/CliOptions.h"
#include "cli/StandardStreams.h"

namespace folio::cli {

// Makes each of several novels into its own book inside the book folder,
// one after the other, with the same settings and the same font, and ends
// with a line that tells how many were made. What would refuse every novel
// (the settings, the font, two novels with one name) is refused before any
// is made; a novel refused on its own is named, and the others are made.
// A stop ends the novel in progress the usual way and makes no later one.
// Gives the worst of the novels' exit statuses.
int MakeManyBooks(const CliOptions& options, const MissingStreams& missing);

}  // namespace folio::cli
