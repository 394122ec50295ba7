#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/ForwardingFileSystem.h"
#include "engine/disk/SystemReason.h"

namespace folio::test {

// Faults laid over another file system, the machine's own or a
// MemoryFileSystem: a disk that is full after a number of bytes, one that
// cannot put what it holds on the disk itself, and something that happens
// (a signal) while it does. It behaves as a real one does: the bytes that
// still fit arrive under the staged name, then the write fails with the
// system's reason and the staged file goes.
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

  Result<std::unique_ptr<StreamedFile>> BeginStreamedFile(const std::string& path) override {
    Result<std::unique_ptr<StreamedFile>> file = Next().BeginStreamedFile(path);
    if (!file) return file;
    return std::unique_ptr<StreamedFile>(
        std::make_unique<Streamed>(*this, std::move(file.Value()), path));
  }

  Status SyncFolder(const std::string& folder) override {
    if (syncError) {
      return Error{"无法把书籍文件夹“" + DisplayPath(folder) + "”里写出的文件存到磁盘上：" +
                   SystemReason(*syncError)};
    }
    return Next().SyncFolder(folder);
  }

  std::int64_t bytesBeforeFull = -1;  // no limit
  std::optional<int> syncError;       // why nothing reaches the disk itself
  std::function<void()> whileFlushing;

 private:
  class Streamed final : public StreamedFile {
   public:
    Streamed(FaultyFileSystem& disk, std::unique_ptr<StreamedFile> file, std::string path)
        : disk_(disk), file_(std::move(file)), path_(std::move(path)) {}
    Status Append(std::span<const std::uint8_t> bytes) override {
      const std::size_t fits = disk_.Spend(bytes.size());
      const Status appended = file_->Append(bytes.first(fits));
      if (!appended || fits == bytes.size()) return appended;
      return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：" + SystemReason(ENOSPC)};
    }
    Status Flush() override {
      if (disk_.whileFlushing) disk_.whileFlushing();
      if (disk_.syncError) {
        return Error{"无法把书籍文件“" + DisplayPath(path_) + "”存到磁盘上：" +
                     SystemReason(*disk_.syncError)};
      }
      return file_->Flush();
    }
    Status Place() override { return file_->Place(); }

   private:
    FaultyFileSystem& disk_;
    std::unique_ptr<StreamedFile> file_;
    std::string path_;
  };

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
