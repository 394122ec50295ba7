#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace folio::test {

// A fresh folder on another file system than `near`'s, removed afterwards,
// for a link that crosses file systems as a sub-folder on another disk does.
// Most machines have one in /dev/shm; Path() is empty on one that has none.
class OtherFileSystemFolder {
 public:
  explicit OtherFileSystemFolder(const std::filesystem::path& near) {
    struct stat nearInfo;
    if (::stat(near.c_str(), &nearInfo) != 0) return;
    for (const char* candidate : {"/dev/shm", "/run/shm", "/var/tmp", "/tmp"}) {
      struct stat info;
      if (::stat(candidate, &info) != 0 || info.st_dev == nearInfo.st_dev) continue;
      std::string pattern = std::string(candidate) + "/folio-other-XXXXXX";
      if (::mkdtemp(pattern.data()) == nullptr) continue;
      path_ = pattern;
      return;
    }
  }
  ~OtherFileSystemFolder() {
    if (!path_.empty()) std::filesystem::remove_all(path_);
  }
  OtherFileSystemFolder(const OtherFileSystemFolder&) = delete;
  OtherFileSystemFolder& operator=(const OtherFileSystemFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace folio::test
