/*
 * Implements the engine's file system on the local disk through POSIX calls. Whole files are first
 * written to a staging name, in the target's folder or a given staging folder, and are renamed
 * onto their path only once complete, so a path is replaced by a finished file or not at all. A
 * book written as a stream keeps its staging file open until Place renames it. Failures are
 * reported as an Error naming the path as the user reads it, with the system's reason.
 * LocalFileSystem hands out one shared instance.
 */
#include "engine/disk/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/LeftoverStaging.h"
#include "engine/disk/LocalFolderLock.h"
#include "engine/disk/PageFilesOnDisk.h"
#include "engine/disk/StagingName.h"
#include "engine/disk/SystemReason.h"

namespace folio {
namespace {

// Builds messages of the form what“path”after：reason, with the path's doubled slashes collapsed
// and the reason taken from the errno value.
Error FileError(const char* what, std::string_view path, int error, const char* after = "") {
  return Error{std::string(what) + "“" + DisplayPath(path) + "”" + after + "：" +
               SystemReason(error)};
}

// write may take fewer bytes than asked or be interrupted by a signal, so this loops, advancing
// past what was written and retrying on EINTR; any other error leaves errno for the caller.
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

// Why the system would refuse to take `file` out of `folder`, or 0: the
// folder must let this process write and search it, and a folder with the
// sticky bit (as /tmp) only lets the file's owner or the folder's take it.
int RemovalRefusal(const std::filesystem::path& folder, const struct stat& file) {
  // An empty parent, as for a bare file name, means the current folder.
  const std::string where = folder.empty() ? std::string(".") : folder.string();
  if (::faccessat(AT_FDCWD, where.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  struct stat info;
  if (::stat(where.c_str(), &info) != 0) return errno;
  const uid_t me = ::geteuid();
  // Root is exempt from the sticky-bit rule, so the check passes for uid 0.
  if ((info.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && info.st_uid != me) return EPERM;
  return 0;
}

// The book file's hidden stand-in, open from its first byte to its rename.
class LocalStreamedFile final : public StreamedFile {
 public:
  LocalStreamedFile(int fd, std::string staged, std::string path)
      : fd_(fd), staged_(std::move(staged)), path_(std::move(path)) {}
  LocalStreamedFile(const LocalStreamedFile&) = delete;
  LocalStreamedFile& operator=(const LocalStreamedFile&) = delete;
  // Until Place succeeds, the staging file is unlinked here, so a book that is abandoned or fails
  // leaves no partial file.
  ~LocalStreamedFile() override {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(staged_.c_str());
  }

  Status Append(std::span<const std::uint8_t> bytes) override {
    if (WriteAll(fd_, bytes)) return Ok();
    return FileError("无法写入书籍文件", path_, errno);
  }

  Status Flush() override {
    if (::fdatasync(fd_) == 0) return Ok();
    return FileError("无法把书籍文件", path_, errno, "存到磁盘上");
  }

  // Closed first: a disk that reports a lost write only at the close (as
  // network disks may) fails the book before it takes its name.
  Status Place() override {
    // fd_ becomes -1 before close, so the destructor never closes it again; a close interrupted by
    // a signal is not taken as a failure.
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0 && errno != EINTR) return FileError("无法写入书籍文件", path_, errno);
    if (::rename(staged_.c_str(), NativePath(path_).c_str()) != 0) {
      return FileError("无法写入书籍文件", path_, errno);
    }
    placed_ = true;
    return Ok();
  }

 private:
  int fd_;
  std::string staged_;  // native
  std::string path_;
  bool placed_ = false;
};

class LocalFiles final : public FileSystem {
 public:
  Status CreateFolder(const std::string& path) override {
    const std::string native = NativePath(path);
    // An existing path is accepted only if it is a folder; any other existing entry reports
    // EEXIST.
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

  // Staged beside its place, so that the rename never crosses a device.
  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override {
    Result<std::string> staged = Stage(NativePath(path).parent_path(), path, bytes);
    if (!staged) return staged.GetError();
    return PlaceFile(*staged, path);
  }

  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    return Stage(NativePath(stagingFolder), path, bytes);
  }

  Status PlaceFile(const std::string& staged, const std::string& path) override {
    if (::rename(staged.c_str(), NativePath(path).c_str()) == 0) return Ok();
    const int error = errno;
    ::unlink(staged.c_str());
    return FileError("无法写入文件", path, error);
  }

  void DropFile(const std::string& staged) override { ::unlink(staged.c_str()); }

  Result<std::unique_ptr<StreamedFile>> BeginStreamedFile(const std::string& path) override {
    const std::filesystem::path native = NativePath(path);
    std::string staged = StagingNameFor(native.parent_path(), native);
    // O_EXCL fails if the staging name already exists, rather than opening that file.
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileError("无法写入书籍文件", path, errno);
    return std::unique_ptr<StreamedFile>(
        std::make_unique<LocalStreamedFile>(fd, std::move(staged), path));
  }

  Status SyncFolder(const std::string& folder) override {
    const std::filesystem::path native = NativePath(folder);
    const int fd =
        ::open(native.empty() ? "." : native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FileError("无法把书籍文件夹", folder, errno, "里写出的文件存到磁盘上");
    // syncfs flushes the whole file system holding the folder, not only this folder's files, and
    // is Linux-specific.
    const int synced = ::syncfs(fd);
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    if (synced != 0) return FileError("无法把书籍文件夹", folder, error, "里写出的文件存到磁盘上");
    return Ok();
  }

  Result<FolderLock> LockFolder(const std::string& folder) override {
    return LockLocalFolder(folder);
  }

  void RemoveLeftovers(const std::string& folder) override {
    RemoveLeftoverStaging(NativePath(folder));
  }

  std::vector<PageOnDisk> FindPages(const std::string& folder,
                                    const std::string& imageFormat) const override {
    return FindLocalPages(folder, imageFormat);
  }

  Status CheckRemovable(const std::string& path) const override {
    const std::filesystem::path native = NativePath(path);
    struct stat file;
    // lstat looks at a link itself, since unlink would remove the link and not its target.
    if (::lstat(native.c_str(), &file) != 0) return FileError("无法删除文件", path, errno);
    if (const int refused = RemovalRefusal(native.parent_path(), file); refused != 0) {
      return FileError("无法删除文件", path, refused);
    }
    return Ok();
  }

  Status RemoveFile(const std::string& path) override {
    if (::unlink(NativePath(path).c_str()) == 0) return Ok();
    return FileError("无法删除文件", path, errno);
  }

  Status RemoveFolderIfEmpty(const std::string& path) override {
    if (::rmdir(NativePath(path).c_str()) == 0) return Ok();
    const int error = errno;
    // A folder still holding entries is left in place without error; POSIX lets rmdir report that
    // case as either ENOTEMPTY or EEXIST.
    if (error == ENOTEMPTY || error == EEXIST) return Ok();
    return FileError("无法删除文件夹", path, error);
  }

 private:
  static Result<std::string> Stage(const std::filesystem::path& folder, const std::string& path,
                                   std::span<const std::uint8_t> bytes) {
    const std::string staged = StagingNameFor(folder, NativePath(path));
    const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FileError("无法写入文件", path, errno);
    const bool written = WriteAll(fd, bytes);
    // The first error wins: a write failure's errno, or else a failing close's; in either case the
    // staged file is removed.
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
      ::unlink(staged.c_str());
      return FileError("无法写入文件", path, error);
    }
    return staged;
  }
};

}  // namespace

FileSystem& LocalFileSystem() {
  static LocalFiles files;
  return files;
}

// The engine's path bytes are taken unchanged as the native path.
std::filesystem::path NativePath(std::string_view path) { return std::string(path); }

}  // namespace folio
