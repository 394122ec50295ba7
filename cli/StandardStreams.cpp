/*
 * Keeps each standard stream the program was started without open on /dev/null and records which
 * were missing, so later checks can refuse reading the novel from standard input and treat
 * standard output as gone. HoldMissingStandardStreams must run before any other file is opened,
 * because Hold relies on open taking the lowest free number.
 */
#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "engine/disk/SystemReason.h"

namespace folio::cli {

namespace {

// Only EBADF counts as missing; fcntl failing for any other reason leaves the stream counted as
// present.
bool Missing(int fd) { return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

// Opened in order, each takes the lowest free number: its own.
bool Hold(int fd) {
  if (!Missing(fd)) return false;
  ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
  return true;
}

}  // namespace

MissingStreams HoldMissingStandardStreams() {
  MissingStreams missing;
  missing.input = Hold(STDIN_FILENO);
  missing.output = Hold(STDOUT_FILENO);
  missing.error = Hold(STDERR_FILENO);
  return missing;
}

Status CheckStandardInput(const std::string& novel, const MissingStreams& missing) {
  if (novel != "-" || !missing.input) return Ok();
  return Error{"读取标准输入时出错：" + SystemReason(EBADF)};
}

bool ErrorIsWatched(bool quiet) { return !quiet && ::isatty(STDERR_FILENO) != 0; }

bool WriteStandardOutput(const std::string& text, const MissingStreams& missing) {
  errno = 0;
  // A held output stream accepts the write on /dev/null, so even a successful write counts as not
  // arrived when output was missing.
  if (std::cout << text << std::flush && !missing.output) return true;
  const int error = errno;
  if (missing.output || error == EPIPE) return false;
  std::cerr << "folio-make: 无法把结果写到标准输出";
  if (error != 0) std::cerr << "：" << SystemReason(error);
  std::cerr << "。\n" << std::flush;
  return false;
}

}  // namespace folio::cli
