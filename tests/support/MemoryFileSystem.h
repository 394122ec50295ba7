#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/FileSystem.h"

namespace folio::test {

// A disk in memory that remembers what happened to it, in order, and fails
// where a test tells it to: a folder that cannot be made, or a disk that is
// full after a number of files.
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
    const std::string folder = path.substr(0, path.rfind("//"));
    if (!folders.count(folder)) return Error{"no folder " + folder};
    if (filesBeforeFull >= 0 && int(files.size()) >= filesBeforeFull) {
      return Error{"disk full at " + path};
    }
    files[path].assign(bytes.begin(), bytes.end());
    return Ok();
  }

  std::vector<std::string> log;
  std::set<std::string> folders = {"book"};  // the book folder the wizard made
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::set<std::string> refusedFolders;
  int filesBeforeFull = -1;  // no limit
};

}  // namespace folio::test
