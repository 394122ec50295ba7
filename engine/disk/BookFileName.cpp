#include "engine/disk/BookFileName.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/disk/FileSystem.h"
#include "engine/settings/BookDefaults.h"

namespace folio {
namespace {

std::string_view LastPart(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return folder.substr(folder.find_last_of('/') + 1);
}

// "." and ".." name no folder of their own: the system says which they are.
// Only then is the disk asked, so that a book named plainly is named the
// same on any file system.
std::string RealLastPart(const std::string& bookFolder) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(
      std::filesystem::absolute(NativePath(bookFolder), error), error);
  if (error) return "";
  return real.filename().string();
}

}  // namespace

std::string BookName(const std::string& bookFolder) {
  const std::string_view last = LastPart(bookFolder);
  const std::string name = last == "." || last == ".." || last.empty() || last == "/"
                               ? RealLastPart(bookFolder)
                               : std::string(last);
  return name.empty() ? std::string(kDefaultBookName) : name;
}

std::string BookFilePath(const std::string& bookFolder) {
  return bookFolder + "//" + BookName(bookFolder) + ".cbz";
}

}  // namespace folio
