#include "cli/NovelPlace.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/disk/FileSystem.h"
#include "engine/layout/PageFilePath.h"

namespace folio::cli {

namespace {

// The page a file name would be, from its six digits; 0 for none.
std::int32_t PageNumberOf(const std::filesystem::path& file) {
  const std::string stem = file.stem().string();
  const bool digits =
      stem.size() == 6 &&
      std::all_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  return digits ? std::stoi(stem) : 0;
}

}  // namespace

Status CheckNovelIsNoPage(const std::string& input, const BookSettings& settings) {
  if (input == "-") return Ok();
  const std::int32_t page = PageNumberOf(input);
  if (page == 0) return Ok();
  // Equivalence, not equal names: the same file reached through another path
  // or a link is the same novel.
  std::error_code error;
  if (!std::filesystem::equivalent(input, NativePath(PageFilePath(settings, page).path), error)) {
    return Ok();
  }
  return Error{"小说“" + input + "”正是第 " + std::to_string(page) +
               " 页图片的文件，制作时会被那一页换掉。请把小说移到别处，或换一个书籍文件夹。"};
}

}  // namespace folio::cli
