#include "cli/NovelBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "engine/disk/SystemReason.h"

namespace folio::cli {

namespace {

// A pipe's bytes arrive in blocks this large: as large as malloc's largest
// threshold for mapping a block on its own, so that each block takes memory
// only as it fills and gives it back whole when it is let go.
constexpr std::size_t kBlockBytes = std::size_t(32) << 20;

struct Block {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
};

// Reads into `buffer` until it is full or the input ends; gives how many
// bytes came, or nothing on a read error (errno tells).
std::optional<std::size_t> ReadFull(int fd, char* buffer, std::size_t room) {
  std::size_t got = 0;
  while (got < room) {
    const ssize_t n = ::read(fd, buffer + got, room - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    got += std::size_t(n);
  }
  return got;
}

// The bytes a regular file still holds, to read it into a string of its
// size; nothing for a pipe, a socket or a device.
std::size_t ExpectedSize(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  return info.st_size > at && at >= 0 ? std::size_t(info.st_size - at) : 0;
}

// What is left after `bytes`, in blocks joined to them at the end, each let
// go as soon as it is copied: a pipe of unknown length then never holds two
// copies of its text, as a string that doubles while it grows does.
std::optional<std::string> ReadRest(int fd, std::string bytes, std::size_t wanted) {
  std::vector<Block> blocks;
  std::size_t total = bytes.size();
  while (total < wanted) {
    Block& block = blocks.emplace_back();
    const std::size_t room = std::min(kBlockBytes, wanted - total);
    block.bytes = std::make_unique_for_overwrite<char[]>(room);
    const std::optional<std::size_t> got = ReadFull(fd, block.bytes.get(), room);
    if (!got) return std::nullopt;
    block.size = *got;
    total += *got;
    if (*got < room) break;
  }
  bytes.reserve(total);
  for (Block& block : blocks) {
    bytes.append(block.bytes.get(), block.size);
    block.bytes.reset();
  }
  return bytes;
}

// A file of known size straight into a string of that size (and a byte more,
// to see its end), whatever is past that size as a pipe is read.
std::optional<std::string> ReadToEnd(int fd, std::size_t limit) {
  const std::size_t wanted = limit + 1;
  std::string bytes(std::min(ExpectedSize(fd) + 1, wanted), '\0');
  const std::optional<std::size_t> got = ReadFull(fd, bytes.data(), bytes.size());
  if (!got) return std::nullopt;
  const bool ended = *got < bytes.size();
  bytes.resize(*got);
  if (ended) return bytes;
  return ReadRest(fd, std::move(bytes), wanted);
}

// `error` is errno as the failed call left it: building the message
// allocates, which may change errno.
Error ReadError(const std::string& what, int error) {
  return Error{"读取" + what + "时出错：" + SystemReason(error)};
}

}  // namespace

Result<std::string> ReadNovelBytes(const std::string& path, std::size_t limit) {
  if (path == "-") {
    std::optional<std::string> bytes = ReadToEnd(STDIN_FILENO, limit);
    if (!bytes) return ReadError("标准输入", errno);
    return std::move(*bytes);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Error{"无法打开文件 " + path + "：" + SystemReason(error)};
  }
  std::optional<std::string> bytes = ReadToEnd(fd, limit);
  const int error = errno;
  ::close(fd);
  if (!bytes) return ReadError("文件 " + path + " ", error);
  return std::move(*bytes);
}

}  // namespace folio::cli
