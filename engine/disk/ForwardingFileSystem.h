/*
 * Passes every FileSystem call, with its arguments and result unchanged, to the file system given
 * at construction, so a subclass overrides only the calls it alters and inherits the rest.
 * OneFileBook is one such subclass: it makes CreateFolder do nothing, since a one-file book has no
 * sub-folders.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/disk/FileSystem.h"

namespace folio {

// A file system that hands every call to another: the base of one that
// changes a few calls (a fault laid over a real disk) and keeps the rest.
class ForwardingFileSystem : public FileSystem {
 public:
  // Holds `next` by reference without owning it, so the file system passed in must outlive this
  // one, because every call reaches it.
  explicit ForwardingFileSystem(FileSystem& next) : next_(next) {}

  Status CreateFolder(const std::string& path) override { return next_.CreateFolder(path); }
  bool FolderExists(const std::string& path) const override { return next_.FolderExists(path); }
  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    return next_.WriteFile(path, bytes);
  }
  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    return next_.StageFile(stagingFolder, path, bytes);
  }
  Status PlaceFile(const std::string& staged, const std::string& path) override {
    return next_.PlaceFile(staged, path);
  }
  void DropFile(const std::string& staged) override { next_.DropFile(staged); }
  Result<std::unique_ptr<StreamedFile>> BeginStreamedFile(const std::string& path) override {
    return next_.BeginStreamedFile(path);
  }
  Status SyncFolder(const std::string& folder) override { return next_.SyncFolder(folder); }
  Result<FolderLock> LockFolder(const std::string& folder) override {
    return next_.LockFolder(folder);
  }
  void RemoveLeftovers(const std::string& folder) override { next_.RemoveLeftovers(folder); }
  std::vector<PageOnDisk> FindPages(const std::string& folder,
                                    const std::string& imageFormat) const override {
    return next_.FindPages(folder, imageFormat);
  }
  Status CheckRemovable(const std::string& path) const override {
    return next_.CheckRemovable(path);
  }
  Status RemoveFile(const std::string& path) override { return next_.RemoveFile(path); }
  Status RemoveFolderIfEmpty(const std::string& path) override {
    return next_.RemoveFolderIfEmpty(path);
  }

 protected:
  // For an override that changes a call but still needs the file system beneath, to do the actual
  // work through it; the reference itself never changes.
  FileSystem& Next() const { return next_; }

 private:
  FileSystem& next_;
};

}  // namespace folio
