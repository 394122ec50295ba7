#pragma once

#include <string>
#include <vector>

#include "engine/settings/Result.h"

namespace folio::cli {

// One of several novels, and the book folder it is made into: one inside
// the folder given, named after the novel.
struct NamedNovel {
  std::string path;                // as given
  std::string name;                // UTF-8
  Result<std::string> bookFolder;  // or why the name cannot be a folder's
};

// The novel file's name up to its first dot, as ./make-book names a book
// ("红楼梦.gbk.txt" is 红楼梦); "书名" when that leaves nothing.
std::string BookNameOf(const std::string& novel);

// Each novel with its book folder inside `folder`. Refused,
// naming both, when two novels would be made into the same folder: the
// second book would be written over the first.
Result<std::vector<NamedNovel>> NameBooks(const std::vector<std::string>& novels,
                                          const std::string& folder);

}  // namespace folio::cli
