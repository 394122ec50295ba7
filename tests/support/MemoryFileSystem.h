#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "engine/layout/PageFilePath.h"

namespace folio::test {

// A disk in memory that remembers what happened to it, in order, and fails
// where a test tells it to: a folder that cannot be made, a disk that is
// full after a number of files, every write refused with one error, or
// folders on a second disk, across which a staged file cannot be renamed.
// Staging may come from several threads; it is not logged, since its order
// is theirs, but placing a staged file is logged as its write.
class MemoryFileSystem : public FileSystem {
 public:
  Status CreateFolder(const std::string& path) override {
    std::lock_guard lock(stagingLock.mutex);
    log.push_back("mkdir " + path);
    if (refusedFolders.count(path)) return Error{"refused folder " + path};
    folders.insert(path);
    return Ok();
  }

  bool FolderExists(const std::string& path) const override {
    std::lock_guard lock(stagingLock.mutex);
    return folders.count(path) != 0;
  }

  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    log.push_back("write " + path);
    if (writeRefusal) return *writeRefusal;
    if (const auto missing = MissingFolderOf(path)) return *missing;
    if (filesBeforeFull >= 0 && int(files.size()) >= filesBeforeFull) {
      return Error{"disk full at " + path};
    }
    files[path].assign(bytes.begin(), bytes.end());
    return Ok();
  }

  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    std::lock_guard lock(stagingLock.mutex);
    if (writeRefusal) return *writeRefusal;
    if (!folders.count(stagingFolder)) return Error{"no folder " + stagingFolder};
    if (filesBeforeFull >= 0 && int(files.size() + staged.size()) >= filesBeforeFull) {
      return Error{"disk full at " + path};
    }
    const std::string name = stagingFolder + kStagedName + std::to_string(++stagedCount);
    staged[name].assign(bytes.begin(), bytes.end());
    return name;
  }

  Status PlaceFile(const std::string& name, const std::string& path) override {
    std::lock_guard lock(stagingLock.mutex);
    log.push_back("write " + path);
    auto bytes = staged.extract(name);
    if (bytes.empty()) return Error{"nothing staged as " + name};
    if (const auto missing = MissingFolderOf(path)) return *missing;
    const std::string from = name.substr(0, name.rfind(kStagedName));
    if (otherDisk.count(from) != otherDisk.count(FolderOf(path))) {
      return Error{"cannot rename " + name + " to " + path + ": Invalid cross-device link"};
    }
    files[path] = std::move(bytes.mapped());
    return Ok();
  }

  void DropFile(const std::string& name) override {
    std::lock_guard lock(stagingLock.mutex);
    staged.erase(name);
  }

  // Staged beside its place as it grows; logged when it is begun, flushed
  // and placed.
  Result<std::unique_ptr<StreamedFile>> BeginStreamedFile(const std::string& path) override {
    std::lock_guard lock(stagingLock.mutex);
    log.push_back("begin " + path);
    if (writeRefusal) return *writeRefusal;
    if (const auto missing = MissingFolderOf(path)) return *missing;
    const std::string name = FolderOf(path) + kStagedName + std::to_string(++stagedCount);
    staged[name];
    return std::unique_ptr<StreamedFile>(std::make_unique<Streamed>(*this, name, path));
  }

  Status SyncFolder(const std::string& folder) override {
    std::lock_guard lock(stagingLock.mutex);
    log.push_back("sync " + folder);
    if (syncRefusal) return *syncRefusal;
    return Ok();
  }

  // One run at a time in a folder, as on the real disk, unless the disk
  // keeps no locks.
  Result<FolderLock> LockFolder(const std::string& folder) override {
    std::lock_guard lock(stagingLock.mutex);
    if (!keepsLocks) return FolderLock();
    if (!lockedFolders.insert(folder).second) return Error{"folder in use: " + folder};
    return FolderLock([this, folder] {
      std::lock_guard released(stagingLock.mutex);
      lockedFolders.erase(folder);
    });
  }

  // Nothing outlives this disk, so there are never leftovers to remove.
  void RemoveLeftovers(const std::string& folder) override { swept.push_back(folder); }

  // This disk holds no links: every file bearing a page name counts.
  std::vector<PageOnDisk> FindPages(const std::string& folder,
                                    const std::string& imageFormat) const override {
    std::lock_guard lock(stagingLock.mutex);
    std::vector<PageOnDisk> found;
    for (const auto& [path, bytes] : files) {
      const std::string where = FolderOf(path);
      const bool inBook = where == folder || (FolderOf(where) == folder &&
                                              IsPageSubfolderName(where.substr(folder.size() + 2)));
      const auto page = PageNumberOfName(path.substr(where.size() + 2), imageFormat);
      if (!inBook || !page) continue;
      const std::int32_t subfolder =
          where == folder ? 0 : std::stoi(where.substr(folder.size() + 2));
      found.push_back(PageOnDisk{*page, path, subfolder});
    }
    return found;
  }

  Status CheckRemovable(const std::string& path) const override {
    std::lock_guard lock(stagingLock.mutex);
    if (!files.count(path)) return Error{"no file " + path};
    if (unremovable.count(path)) return Error{"cannot remove " + path};
    return Ok();
  }

  Status RemoveFile(const std::string& path) override {
    std::lock_guard lock(stagingLock.mutex);
    log.push_back("rm " + path);
    if (unremovable.count(path)) return Error{"cannot remove " + path};
    if (!files.erase(path)) return Error{"no file " + path};
    return Ok();
  }

  Status RemoveFolderIfEmpty(const std::string& path) override {
    std::lock_guard lock(stagingLock.mutex);
    for (const auto& [file, bytes] : files) {
      if (FolderOf(file) == path) return Ok();
    }
    log.push_back("rmdir " + path);
    folders.erase(path);
    return Ok();
  }

  std::vector<std::string> log;
  // The current folder, and the book folder the wizard made.
  std::set<std::string> folders = {"", "book"};
  std::map<std::string, std::vector<std::uint8_t>> files;
  std::map<std::string, std::vector<std::uint8_t>> staged;  // neither placed nor dropped yet
  std::set<std::string> refusedFolders;
  std::set<std::string> unremovable;    // files the disk will not let go
  std::set<std::string> lockedFolders;  // held by a run
  bool keepsLocks = true;               // false: as some network disks
  std::vector<std::string> swept;       // folders cleared of leftovers
  std::set<std::string> otherDisk;      // folders on the second disk
  int filesBeforeFull = -1;             // no limit
  std::optional<Error> writeRefusal;    // every write fails with this
  std::optional<Error> syncRefusal;     // every flush to the disk fails with this

 private:
  static constexpr const char* kStagedName = "//.staged-";

  class Streamed final : public StreamedFile {
   public:
    Streamed(MemoryFileSystem& disk, std::string name, std::string path)
        : disk_(disk), name_(std::move(name)), path_(std::move(path)) {}
    ~Streamed() override {
      if (!placed_) disk_.DropFile(name_);
    }
    Status Append(std::span<const std::uint8_t> bytes) override {
      std::lock_guard lock(disk_.stagingLock.mutex);
      std::vector<std::uint8_t>& file = disk_.staged[name_];
      file.insert(file.end(), bytes.begin(), bytes.end());
      return Ok();
    }
    Status Flush() override {
      std::lock_guard lock(disk_.stagingLock.mutex);
      disk_.log.push_back("flush " + path_);
      if (disk_.syncRefusal) return *disk_.syncRefusal;
      return Ok();
    }
    Status Place() override {
      std::lock_guard lock(disk_.stagingLock.mutex);
      disk_.log.push_back("write " + path_);
      auto bytes = disk_.staged.extract(name_);
      if (bytes.empty()) return Error{"nothing staged as " + name_};
      disk_.files[path_] = std::move(bytes.mapped());
      placed_ = true;
      return Ok();
    }

   private:
    MemoryFileSystem& disk_;
    std::string name_;
    std::string path_;
    bool placed_ = false;
  };

  static std::string FolderOf(const std::string& path) {
    const std::size_t join = path.rfind("//");
    return join == std::string::npos ? "" : path.substr(0, join);
  }

  std::optional<Error> MissingFolderOf(const std::string& path) const {
    const std::string folder = FolderOf(path);
    if (folders.count(folder)) return std::nullopt;
    return Error{"no folder " + folder};
  }

  // A fresh lock for every copy, so that the disk stays a value to copy.
  struct Lock {
    Lock() = default;
    Lock(const Lock&) {}
    Lock& operator=(const Lock&) { return *this; }
    mutable std::mutex mutex;
  };
  Lock stagingLock;
  int stagedCount = 0;
};

}  // namespace folio::test
