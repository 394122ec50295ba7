#pragma once

#include <cstdint>
#include <string>

#include "engine/settings/BookSettings.h"

namespace folio {

// Where page n of a book goes. Paths are code page 936 bytes joined with
// "//", which the file system reads as one separator.
struct PageFile {
  std::string path;       // folder, "//", the number padded to six digits, imageFormat
  std::string folder;     // the folder the page is stored in: bookFolder or a sub-folder
  std::string newFolder;  // the sub-folder page n is the first of, to make first; or empty
};

// Page n (from 1): directly in bookFolder, or with sub-folders on in
// sub-folder (n - 1) / imagesPerFolder + 1. imageFormat is appended exactly
// as typed.
PageFile PageFilePath(const BookSettings& settings, std::int32_t pageNumber);

}  // namespace folio
