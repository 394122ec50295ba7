#pragma once

#include <filesystem>

namespace folio {

// Removes the staged files that runs no longer writing left behind in
// `bookFolder` (a native path) and in its page sub-folders ("1", "2", ...):
// a run killed, or a machine that stopped, before the run could drop them.
// Only plain files named exactly as StagingNameFor makes them are touched.
// For the run that holds the folder's lock, before it stages anything: the
// lock keeps out every run that could stage there (one into this folder,
// into one of its page sub-folders or into the folder it is a page
// sub-folder of), so whatever is staged there is no live run's.
void RemoveLeftoverStaging(const std::filesystem::path& bookFolder);

}  // namespace folio
