#pragma once

#include <string>

namespace folio {

// The book's name for its one-file book: the last part of its folder as
// the system knows it, so that a folder given as ".", ".." or "sub/." is
// named after the folder it is ("书名" for the root, which has none). Code
// page 936, as the folder.
std::string BookName(const std::string& bookFolder);

// Where the one-file book goes: BOOKDIR/<book name>.cbz.
std::string BookFilePath(const std::string& bookFolder);

}  // namespace folio
