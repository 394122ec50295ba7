#pragma once

#include <filesystem>

namespace folio {

// Removes the staged page files that runs no longer writing left behind in
// `bookFolder` (a native path) and in its page sub-folders ("1", "2", ...):
// a run killed, or a machine that stopped, before the run could drop them.
// Only names exactly as StagingNameFor makes them are touched, and only
// when the process that staged the file cannot still be writing it. For the
// run that holds the folder's lock, before it stages anything.
void RemoveLeftoverStaging(const std::filesystem::path& bookFolder);

}  // namespace folio
