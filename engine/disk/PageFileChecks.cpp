#include "engine/disk/PageFileChecks.h"

#include <climits>
#include <string>
#include <string_view>

#include "engine/disk/BookFileName.h"
#include "engine/disk/DisplayPath.h"
#include "engine/disk/FileSystem.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/SavePage.h"

namespace folio {
namespace {

// Numbers in the names a run gives (pages, sub-folders, its process and
// its staging counter) are 32-bit: ten digits at most.
constexpr std::size_t kNumberDigits = 10;

// The staged name of a page as StagingNameFor gives it, with every number
// at its longest, and the joins around it as PageFilePath and staging use
// them: "//" sub-folder "//" "." page format ".part-" pid "-" counter.
std::size_t LongestStagedName(std::size_t formatBytes) {
  return 1 + kNumberDigits + formatBytes + std::string_view(".part-").size() + kNumberDigits + 1 +
         kNumberDigits;
}
std::size_t LongestTail(std::size_t formatBytes) {
  return 2 + kNumberDigits + 2 + LongestStagedName(formatBytes);
}

// The one-file book's hidden name while it is written, as StagingNameFor
// gives it: "." name ".part-" pid "-" counter.
std::size_t LongestStagedArchiveName(std::size_t nameBytes) {
  return 1 + nameBytes + std::string_view(".part-").size() + kNumberDigits + 1 + kNumberDigits;
}

// The archive's hidden name must fit a folder entry, and its path the
// system's limit, or the whole book would be made to be lost at its end.
std::optional<SettingsError> CheckArchiveLimits(const BookSettings& settings,
                                                const std::string& folder) {
  const std::string archive = NativePath(BookName(settings.bookFolder)).string() + ".cbz";
  const std::size_t staged = LongestStagedArchiveName(archive.size());
  if (staged > NAME_MAX) {
    return SettingsError{BookField::kBookFolder,
                         "书籍文件“" + archive + "”的名字太长：它写出时的临时文件名最多有 " +
                             std::to_string(staged) + " 字节，超过了系统允许的 " +
                             std::to_string(NAME_MAX) +
                             " 字节（一个汉字占 3 个字节）。请给书籍文件夹取短一些的名字。"};
  }
  const std::size_t longest = folder.size() + 1 + staged;
  if (longest >= PATH_MAX) {
    return SettingsError{BookField::kBookFolder,
                         "书籍文件夹的路径“" + DisplayPath(settings.bookFolder) + "”太长：它有 " +
                             std::to_string(folder.size()) + " 字节，加上书籍文件“" + archive +
                             "”写出时的临时文件名最多有 " + std::to_string(longest) +
                             " 字节，超过了系统允许的 " + std::to_string(PATH_MAX - 1) + " 字节。"};
  }
  return std::nullopt;
}

std::string_view FirstLongPart(std::string_view path) {
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.size() > NAME_MAX) return part;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return {};
}

}  // namespace

std::optional<SettingsError> CheckPageFormat(const BookSettings& settings) {
  const std::string& format = settings.imageFormat;
  // Byte by byte: no character of UTF-8 holds a "/" or "\" byte in another.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '/' || format[i] == '\\') {
      return SettingsError{
          BookField::kImageFormat,
          "图片格式“" + format + "”里有“" + std::string(1, format[i]) +
              "”：图片格式只是图片文件名末尾的扩展名，例如 .Jpg，不能含有文件夹。"};
    }
  }
  if (const Status encoder = CheckEncoder(PageFilePath(settings, 1).path); !encoder) {
    return SettingsError{BookField::kImageFormat, encoder.GetError().message};
  }
  return std::nullopt;
}

std::optional<SettingsError> CheckBookFolderLimits(const BookSettings& settings) {
  const std::string folder = NativePath(settings.bookFolder).string();
  const std::size_t formatBytes = NativePath(settings.imageFormat).string().size();
  if (const std::string_view part = FirstLongPart(folder); !part.empty()) {
    return SettingsError{BookField::kBookFolder,
                         "书籍文件夹的路径里“" + std::string(part) + "”这一段有 " +
                             std::to_string(part.size()) + " 字节，超过了系统允许的 " +
                             std::to_string(NAME_MAX) + " 字节（一个汉字占 3 个字节）。"};
  }
  if (LongestStagedName(formatBytes) > NAME_MAX) {
    return SettingsError{BookField::kImageFormat, "图片格式“" + settings.imageFormat +
                                                      "”太长，图片文件名会超过系统允许的 " +
                                                      std::to_string(NAME_MAX) + " 字节。"};
  }
  const std::size_t longest = folder.size() + LongestTail(formatBytes);
  if (longest >= PATH_MAX) {
    return SettingsError{BookField::kBookFolder,
                         "书籍文件夹的路径“" + DisplayPath(settings.bookFolder) + "”太长：它有 " +
                             std::to_string(folder.size()) +
                             " 字节，加上子文件夹和图片的文件名最多有 " + std::to_string(longest) +
                             " 字节，超过了系统允许的 " + std::to_string(PATH_MAX - 1) + " 字节。"};
  }
  if (settings.cbz) return CheckArchiveLimits(settings, folder);
  return std::nullopt;
}

}  // namespace folio
