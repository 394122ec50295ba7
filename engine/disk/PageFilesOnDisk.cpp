#include "engine/disk/PageFilesOnDisk.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJoin = "//";

// Told by the folder's listing where the file system gives each entry's
// kind, so that the thousands of pages of a book cost no call each. A link
// is neither, whatever it points to.
bool IsPlainFile(const fs::directory_entry& entry) {
  std::error_code error;
  return !entry.is_symlink(error) && !error && entry.is_regular_file(error);
}

bool IsRealFolder(const fs::directory_entry& entry) {
  std::error_code error;
  return !entry.is_symlink(error) && !error && entry.is_directory(error);
}

// The page files directly in `folder`; the names are compared as the
// system holds them, in UTF-8, the format turned the same way.
void FindPagesIn(const std::string& folder, std::int32_t subfolder, const std::string& imageFormat,
                 std::vector<PageOnDisk>& found) {
  const std::string nativeFormat = NativePath(imageFormat).native();
  std::error_code error;
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    const auto page = PageNumberOfName(it->path().filename().native(), nativeFormat);
    if (page && IsPlainFile(*it)) {
      found.push_back(
          PageOnDisk{*page, folder + kJoin + PageFileName(imageFormat, *page), subfolder});
    }
  }
}

// A name past what a page count holds is no page sub-folder's.
std::int32_t SubfolderNumber(const std::string& name) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  return error == std::errc{} && end == name.data() + name.size() ? number : 0;
}

}  // namespace

std::vector<PageOnDisk> FindLocalPages(const std::string& folder, const std::string& imageFormat) {
  std::vector<PageOnDisk> found;
  FindPagesIn(folder, 0, imageFormat, found);
  std::error_code error;
  for (fs::directory_iterator it(NativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().native();
    if (IsPageSubfolderName(name) && SubfolderNumber(name) != 0 && IsRealFolder(*it)) {
      FindPagesIn(folder + kJoin + name, SubfolderNumber(name), imageFormat, found);
    }
  }
  std::ranges::sort(found, {}, &PageOnDisk::path);
  return found;
}

}  // namespace folio
