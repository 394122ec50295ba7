#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>

#include "engine/run/DisplayPath.h"
#include "engine/run/FileSystem.h"
#include "engine/run/SystemReason.h"

namespace folio::test {

// Faults laid over another file system, the machine's own or a
// MemoryFileSystem: a disk that is full after a number of bytes, and an
// encoder that gives up (or throws) after a number of pictures. The full disk behaves
// as a real one does: the bytes that still fit arrive under the staged name,
// then the write fails with the system's reason and the staged file goes.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& disk) : disk_(disk) {}

  Result<ImageBytes> Encode(const Raster& raster, ImageFormat format) const override {
    if (encodesBeforeFailure >= 0 && encodes_++ >= encodesBeforeFailure) {
      if (encoderThrows) std::rethrow_exception(encoderThrows);
      return Error{"编码器内存不足"};
    }
    return disk_.Encode(raster, format);
  }

  Status CreateFolder(const std::string& path) override { return disk_.CreateFolder(path); }

  bool FolderExists(const std::string& path) const override { return disk_.FolderExists(path); }

  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    if (Spend(bytes.size()) < bytes.size()) return DiskFull(path);
    return disk_.WriteFile(path, bytes);
  }

  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    const std::size_t fits = Spend(bytes.size());
    Result<std::string> staged = disk_.StageFile(stagingFolder, path, bytes.first(fits));
    if (fits == bytes.size() || !staged) return staged;
    disk_.DropFile(*staged);
    return DiskFull(path);
  }

  Status PlaceFile(const std::string& staged, const std::string& path) override {
    return disk_.PlaceFile(staged, path);
  }

  void DropFile(const std::string& staged) override { disk_.DropFile(staged); }

  Result<FolderLock> LockFolder(const std::string& folder) override {
    return disk_.LockFolder(folder);
  }

  void RemoveLeftovers(const std::string& folder) override { disk_.RemoveLeftovers(folder); }

  std::vector<PageOnDisk> FindPages(const std::string& folder,
                                    const std::string& imageFormat) const override {
    return disk_.FindPages(folder, imageFormat);
  }

  Status RemoveFile(const std::string& path) override { return disk_.RemoveFile(path); }

  Status RemoveFolderIfEmpty(const std::string& path) override {
    return disk_.RemoveFolderIfEmpty(path);
  }

  std::int64_t bytesBeforeFull = -1;  // no limit
  int encodesBeforeFailure = -1;      // no limit
  std::exception_ptr encoderThrows;   // thrown then, as the machine running out would

 private:
  // How many of `bytes` still fit on the disk; they are then taken.
  std::size_t Spend(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (bytesBeforeFull < 0) return bytes;
    const auto fits = std::min<std::int64_t>(std::int64_t(bytes), bytesBeforeFull - used_);
    used_ += fits;
    return std::size_t(fits);
  }

  static Error DiskFull(const std::string& path) {
    return Error{"无法写入文件“" + DisplayPath(path) + "”：" + SystemReason(ENOSPC)};
  }

  FileSystem& disk_;
  mutable std::atomic<int> encodes_{0};
  std::mutex mutex_;
  std::int64_t used_ = 0;
};

}  // namespace folio::test
