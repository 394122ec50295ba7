#pragma once

#include <cstdint>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio {

// A book folder used again keeps the pages of the earlier book that the new
// one does not write over: a longer book's last pages, or pages in other
// sub-folders. A reader would take them for the new book's end.
//
// A file counts as an earlier book's page only when a run of this program
// could have made it where it is: a page name of this book's format (see
// FileSystem::FindPages), past six digits only when the folders hold as
// many pages as its number, and in a sub-folder only when some number of
// pages to a sub-folder puts that page there. A photo named after its date,
// "20240612.Jpg", or a folder "2024" of the user's own is never one.

// The earlier book's pages in the book folder and its page sub-folders that
// are not pages this run made: numbered beyond `pagesMade` (0: every one),
// or in another folder than this book puts the page of their number.
std::vector<PageOnDisk> FindOldPages(const FileSystem& files, const BookSettings& settings,
                                     std::int32_t pagesMade);

// Removes the old pages FindOldPages gives, once the new book is whole, then
// the sub-folders this leaves empty; nothing else. All or none: every file is
// first checked to be removable, and when one is not, none goes and the
// message names it. Gives how many went.
Result<std::int32_t> RemoveOldPages(FileSystem& files, const BookSettings& settings,
                                    std::int32_t pagesMade);

}  // namespace folio
