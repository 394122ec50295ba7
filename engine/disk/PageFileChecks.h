#pragma once

#include <optional>

#include "engine/settings/BookSettings.h"
#include "engine/settings/SettingsError.h"

namespace folio {

// Whether the pages' format makes page files the run can write: an
// extension an encoder writes, ending the page's own file name. A "/" or
// "\" would put the page in another folder (or, on the disks the program
// was first made for, fail every page), so it is refused before anything is
// written, in words naming the format.
std::optional<SettingsError> CheckPageFormat(const BookSettings& settings);

// Whether every path the run will use fits the system's limits: each part
// of the book folder's path (as the disk gets it, in UTF-8) at most NAME_MAX
// bytes, and the longest path (a page staged in a sub-folder numbered as
// high as a book can go) below PATH_MAX; for a one-file book, its hidden
// name while it is written too. Checked before any folder is made,
// so that a book that could not be stored leaves no folder behind.
std::optional<SettingsError> CheckBookFolderLimits(const BookSettings& settings);

}  // namespace folio
