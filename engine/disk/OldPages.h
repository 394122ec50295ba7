#pragma once

#include <cstdint>

#include "engine/disk/FileSystem.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio {

// A book folder used again keeps the pages of the earlier book that the new
// one does not write over: a longer book's last pages, or pages in other
// sub-folders. A reader would take them for the new book's end.

// Removes, before anything is written, every file bearing this book's page
// names (six digits and the format's extension, see FileSystem::FindPages)
// in the book folder and its page sub-folders, then the sub-folders that
// this leaves empty; nothing else. How many files went, or the first that
// could not go (the ones before it are gone).
Result<std::int32_t> RemoveOldPages(FileSystem& files, const BookSettings& settings);

// How many of those files are not pages this run made: numbered beyond
// `pagesMade`, or in another folder than this book puts the page of their
// number.
std::int32_t CountOldPages(const FileSystem& files, const BookSettings& settings,
                           std::int32_t pagesMade);

}  // namespace folio
