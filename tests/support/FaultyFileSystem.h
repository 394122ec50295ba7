#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/ForwardingFileSystem.h"
#include "engine/disk/SystemReason.h"

namespace folio::test {

// Faults laid over another file system, the machine's own or a
// MemoryFileSystem: a disk that is full after a number of bytes. It behaves
// as a real one does: the bytes that still fit arrive under the staged name,
// then the write fails with the system's reason and the staged file goes.
class FaultyFileSystem : public ForwardingFileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& disk) : ForwardingFileSystem(disk) {}

  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    if (Spend(bytes.size()) < bytes.size()) return DiskFull(path);
    return Next().WriteFile(path, bytes);
  }

  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    const std::size_t fits = Spend(bytes.size());
    Result<std::string> staged = Next().StageFile(stagingFolder, path, bytes.first(fits));
    if (fits == bytes.size() || !staged) return staged;
    Next().DropFile(*staged);
    return DiskFull(path);
  }

  std::int64_t bytesBeforeFull = -1;  // no limit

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

  std::mutex mutex_;
  std::int64_t used_ = 0;
};

}  // namespace folio::test
