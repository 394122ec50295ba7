#include "engine/run/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <optional>

#include "engine/run/DisplayPath.h"
#include "engine/run/LeftoverStaging.h"
#include "engine/run/LocalFolderLock.h"
#include "engine/run/StagingName.h"
#include "engine/run/SystemReason.h"
#include "engine/text/Cp936Codec.h"

namespace folio {
namespace {

// Unnamed files held open at once, at most; staging beyond them names its
// files, so that a run of many threads stays far below the open files a
// process may have (1024 on most systems).
constexpr int kUnnamedFilesOpenAtMost = 256;

Error FileError(const char* what, std::string_view path, int error) {
  return Error{std::string(what) + "“" + DisplayPath(path) + "”：" + SystemReason(error)};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(std::size_t(written));
  }
  return true;
}

// What a file system that makes no unnamed files answers, and a kernel
// older than them, which takes the request for a folder opened to write.
bool RefusesUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// An unnamed file is given a name through its entry in /proc, which only a
// system without /proc mounted lacks.
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0;
  return can;
}

// Links the open file `fd` at `target`, which must be free: 0, or the
// system's reason.
int LinkOpenFile(int fd, const std::string& target) {
  const std::string open = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, open.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                            : errno;
}

// Pages are staged as unnamed files where the file system makes them: one
// is written and linked under the page's name, with nothing to rename, and
// it vanishes with a run that is killed before placing it. Elsewhere they
// wait under a hidden name (see StagingNameFor), renamed in their turn.
class LocalFiles final : public FileSystem {
 public:
  Status CreateFolder(const std::string& path) override {
    const std::string native = NativePath(path);
    if (::mkdir(native.c_str(), 0777) == 0) return Ok();
    const int error = errno;
    struct stat info;
    if (error == EEXIST && ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Ok();
    return FileError("无法创建文件夹", path, error);
  }

  bool FolderExists(const std::string& path) const override {
    struct stat info;
    return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }

  // Staged beside its place, so that placing it never crosses a device.
  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    Result<Staged> staged = Stage(NativePath(path).parent_path(), path, bytes);
    if (!staged) return staged.GetError();
    return PlaceFile(*staged, path);
  }

  Result<Staged> StageFile(const std::string& stagingFolder, const std::string& path,
                           std::span<const std::uint8_t> bytes) override {
    return Stage(NativePath(stagingFolder), path, bytes);
  }

  Status PlaceFile(const Staged& staged, const std::string& path) override {
    if (staged.descriptor >= 0) return PlaceUnnamed(staged.descriptor, path);
    return Rename(staged.name, path);
  }

  void DropFile(const Staged& staged) override {
    if (staged.descriptor >= 0) {
      CloseUnnamed(staged.descriptor);
    } else {
      ::unlink(staged.name.c_str());
    }
  }

  Result<FolderLock> LockFolder(const std::string& folder) override {
    return LockLocalFolder(folder);
  }

  void RemoveLeftovers(const std::string& folder) override {
    RemoveLeftoverStaging(NativePath(folder));
  }

 private:
  Result<Staged> Stage(const std::filesystem::path& folder, const std::string& path,
                       std::span<const std::uint8_t> bytes) {
    if (std::optional<Result<Staged>> unnamed = StageUnnamed(folder, path, bytes)) {
      return std::move(*unnamed);
    }
    return StageNamed(folder, path, bytes);
  }

  // Nothing when the folder's file system makes no unnamed files, or as many
  // are open as may be.
  std::optional<Result<Staged>> StageUnnamed(const std::filesystem::path& folder,
                                             const std::string& path,
                                             std::span<const std::uint8_t> bytes) {
    if (!CanNameUnnamedFiles()) return std::nullopt;
    if (unnamedOpen_.fetch_add(1) >= kUnnamedFilesOpenAtMost) {
      --unnamedOpen_;
      return std::nullopt;
    }
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int error = errno;
      --unnamedOpen_;
      if (RefusesUnnamedFiles(error)) return std::nullopt;
      return FileError("无法写入文件", path, error);
    }
    if (!WriteAll(fd, bytes)) {
      const int error = errno;
      CloseUnnamed(fd);
      return FileError("无法写入文件", path, error);
    }
    return Staged{{}, fd};
  }

  static Result<Staged> StageNamed(const std::filesystem::path& folder, const std::string& path,
                                   std::span<const std::uint8_t> bytes) {
    const std::string staged = StagingNameFor(folder, NativePath(path));
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileError("无法写入文件", path, errno);
    const bool written = WriteAll(fd, bytes);
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      ::unlink(staged.c_str());
      return FileError("无法写入文件", path, error);
    }
    return Staged{staged};
  }

  // A free name takes the file at once. A file already there (a page of an
  // earlier run) is replaced in one step, as a named staging would replace
  // it: the file is linked under a hidden name beside it and renamed over
  // it. Either way the name never shows a part of the file.
  Status PlaceUnnamed(int fd, const std::string& path) {
    const std::string native = NativePath(path);
    std::string linked = native;
    int error = LinkOpenFile(fd, linked);
    if (error == EEXIST) {
      linked = StagingNameFor(std::filesystem::path(native).parent_path(), native);
      error = LinkOpenFile(fd, linked);
    }
    const int closed = CloseUnnamed(fd);
    if (error == 0 && closed != 0) {
      ::unlink(linked.c_str());
      error = closed;
    }
    if (error != 0) return FileError("无法写入文件", path, error);
    return linked == native ? Ok() : Rename(linked, path);
  }

  static Status Rename(const std::string& staged, const std::string& path) {
    if (::rename(staged.c_str(), NativePath(path).c_str()) == 0) return Ok();
    const int error = errno;
    ::unlink(staged.c_str());
    return FileError("无法写入文件", path, error);
  }

  // 0, or the system's reason why the file's last bytes may not have
  // arrived.
  int CloseUnnamed(int fd) {
    const int error = ::close(fd) == 0 ? 0 : errno;
    --unnamedOpen_;
    return error;
  }

  std::atomic<int> unnamedOpen_{0};
};

}  // namespace

FileSystem& LocalFileSystem() {
  static LocalFiles files;
  return files;
}

std::filesystem::path NativePath(std::string_view path) { return Cp936ToUtf8(path); }

}  // namespace folio
