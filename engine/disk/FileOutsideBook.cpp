/*
 * Tests a file the run reads against three ways the run would destroy it: a page file renamed
 * over, an old page that cleaning deletes, or a name with the book file's extension in the book
 * folder. The tests compare resolved paths by file identity and run in that order, and the first
 * reason found becomes the message.
 */
#include "engine/disk/FileOutsideBook.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/disk/BookFileName.h"
#include "engine/disk/FileSystem.h"
#include "engine/disk/OldPages.h"
#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;

// An error, as for a path that is not there, counts as a different file.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error) && !error;
}

const char* kMoveIt = "请把它移到别处，或换一个书籍文件夹。";

// Only a name that reads as a page number in the image format is compared, and only against that
// page's own path.
std::optional<std::string> PageWrittenOver(const fs::path& real, const BookSettings& settings) {
  const auto page =
      PageNumberOfName(real.filename().native(), NativePath(settings.imageFormat).native());
  if (!page || !SameFile(real, NativePath(PageFilePath(settings, *page).path))) {
    return std::nullopt;
  }
  return "正是第 " + std::to_string(*page) + " 页图片的文件，制作时会被那一页换掉。";
}

std::optional<std::string> OldPageCleaned(const fs::path& real, const BookSettings& settings) {
  for (const PageOnDisk& old : FindOldPages(LocalFileSystem(), settings, 0)) {
    if (SameFile(real, NativePath(old.path))) {
      return "在书籍文件夹里，名字是一页旧图片的名字，--clean 会删除它。";
    }
  }
  return std::nullopt;
}

// The one-file book is renamed over whatever bears its name in the book
// folder.
std::optional<std::string> ArchiveWrittenOver(const fs::path& real, const BookSettings& settings) {
  const std::string extension(BookFileExtension(settings));
  if (extension.empty() || real.extension() != extension ||
      !SameFile(real.parent_path(), NativePath(settings.bookFolder))) {
    return std::nullopt;
  }
  return "在书籍文件夹里，名字像要写出的书籍文件（" + extension + "），制作时会被它换掉。";
}

}  // namespace

Status CheckFileOutsideBook(const std::string& file, std::string_view what,
                            const BookSettings& settings, bool clean) {
  std::error_code error;
  // Resolving follows links; a file that cannot be resolved passes unchecked.
  const fs::path real = fs::canonical(file, error);
  if (error) return Ok();
  std::optional<std::string> why = PageWrittenOver(real, settings);
  if (!why && clean) why = OldPageCleaned(real, settings);
  if (!why) why = ArchiveWrittenOver(real, settings);
  if (!why) return Ok();
  return Error{std::string(what) + "“" + file + "”" + *why + kMoveIt};
}

}  // namespace folio
