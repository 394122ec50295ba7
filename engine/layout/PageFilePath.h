#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"

namespace folio {

// Where page n of a book goes. Paths are UTF-8 joined with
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

// The name page n's file bears in its folder: the number padded to six
// digits, then imageFormat exactly as typed.
std::string PageFileName(std::string_view imageFormat, std::int32_t pageNumber);

// The page whose file bears `name` in a book of `imageFormat`: only a name
// exactly as PageFileName gives it, the extension in the same case. Another
// case is another file on this system, which a run never writes over.
std::optional<std::int32_t> PageNumberOfName(std::string_view name, std::string_view imageFormat);

// "1", "2", ...: the names PageFilePath gives sub-folders.
bool IsPageSubfolderName(std::string_view name);

}  // namespace folio
