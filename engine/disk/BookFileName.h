#pragma once

#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"

namespace folio {

// The book's name for its one-file book: the last part of its folder as
// the system knows it, so that a folder given as ".", ".." or "sub/." is
// named after the folder it is ("书名" for the root, which has none). Code
// page 936, as the folder.
std::string BookName(const std::string& bookFolder);

// The extension of the one-file book the settings ask for: ".pdf", ".cbz",
// or empty for a book of page files.
std::string_view BookFileExtension(const PictureSettings& settings);

// Where the one-file book goes: BOOKDIR/<book name> and its extension; empty for a book of page
// files.
std::string BookFilePath(const BookSettings& settings);

}  // namespace folio
