#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/FileSystem.h"

namespace folio::test {

// A disk in memory that remembers what happened to it, in order, and fails
// where a test tells it to: a folder that cannot be made, a disk that is
// full after a number of files, or every write refused with one error.
class MemoryFileSystem : public FileSystem {
 public:
  Status CreateFolder(const std::string& path) override {
    log.push_back("mkdir " + path);
    if (refusedFolders.count(path)) return Error{"refused folder " + path};
    folders.insert(path);
    return Ok();
  }

  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    log.push_back("write " + path);
    if (writeRefusal) return *writeRefusal;
    const std::size_t join = path.rfind("//");
    const std::string folder = join == std::string::npos ? "" : path.substr(0, join);
    if (!folders.count(folder)) return Error{"no folder " + folder};
    if (filesBeforeFull >= 0 && int(files.size()) >= filesBeforeFull) {
      return Error{"disk full at " + path};
    }
    files[path].assign(bytes.begin(), bytes.end());
    return Ok();
  }

  std::vector<std::string> log;
  // The current folder, and the book folder the wizard made.
  std::set<std::string> folders = {"", "book"};
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::set<std::string> refusedFolders;
  int filesBeforeFull = -1;           // no limit
  std::optional<Error> writeRefusal;  // every write fails with this
};

}  // namespace folio::test
