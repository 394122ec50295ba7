/*
 * Names the books of several novels after their file names and checks that no two books share a
 * folder. NameBooks keeps, for each name, the first novel that took it. A second novel with the
 * same name is refused. The message says the novel was given twice when both paths are one file,
 * and reports a clash otherwise.
 */
#include "cli/BookNames.h"

#include <filesystem>
#include <map>

#include "cli/OptionValues.h"
#include "engine/disk/DisplayPath.h"

namespace folio::cli {

namespace {

// Converted as the folder typed after -o is, so that a refusal counts its
// bytes from the start of the path the user reads.
Result<std::string> FolderOf(const std::string& folder, const std::string& name) {
  std::string utf8 = folder;
  // A slash is added only when missing, so "out" and "out/" both give "out/红楼梦".
  if (!utf8.ends_with('/')) utf8 += '/';
  utf8 += name;
  Result<std::string> checked = BookFolderValue(utf8);
  if (!checked)
    return Error{"无法用小说的名字做书籍文件夹“" + utf8 + "”：" + checked.GetError().message};
  return checked;
}

// Paths that differ as text can still name one file, as through a link or "./"; an error from
// equivalent counts as different files.
bool SameNovel(const std::string& a, const std::string& b) {
  std::error_code error;
  return a == b || (std::filesystem::equivalent(a, b, error) && !error);
}

}  // namespace

std::string BookNameOf(const std::string& novel) {
  const std::string file = std::filesystem::path(novel).filename().string();
  // Cut at the first dot, so a file named ".txt" leaves nothing and gets "书名".
  const std::string name = file.substr(0, file.find('.'));
  return name.empty() ? "书名" : name;
}

Result<std::vector<NamedNovel>> NameBooks(const std::vector<std::string>& novels,
                                          const std::string& folder) {
  std::vector<NamedNovel> named;
  std::map<std::string, const std::string*> novelNamed;
  for (const std::string& novel : novels) {
    const std::string name = BookNameOf(novel);
    if (const auto [first, fresh] = novelNamed.emplace(name, &novel); !fresh) {
      if (SameNovel(*first->second, novel)) {
        return Error{"小说“" + novel + "”给了两次。每本小说只能给一次。"};
      }
      return Error{"小说“" + *first->second + "”和“" + novel + "”都会做到书籍文件夹“" +
                   DisplayPath(folder + "/") + name +
                   "”里，后一本会写在前一本上。请给其中一个文件改名，或分两次制作。"};
    }
    // A name that cannot be a folder is kept as this novel's error rather than refusing the whole
    // list.
    named.push_back({novel, name, FolderOf(folder, name)});
  }
  return named;
}

}  // namespace folio::cli
