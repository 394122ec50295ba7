#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

#include "cli/NovelBytes.h"

namespace folio::cli {
namespace {

// `write` fed to standard input through a pipe while `read` runs.
template <class Write, class Read>
void ThroughStandardInput(Write write, Read read) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  const int saved = ::dup(STDIN_FILENO);
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
  std::thread writer([&] {
    // A write after the reader is gone fails rather than ending the test.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    write(ends[1]);
    ::close(ends[1]);
  });
  read();
  ::dup2(saved, STDIN_FILENO);  // the reader gone: the writer's next write fails
  ::close(saved);
  writer.join();
}

void WriteAll(int fd, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return;
    at += std::size_t(n);
  }
}

// More than two of the blocks a pipe is read in, each byte where it was.
TEST(NovelBytes, APipeArrivesWholeAcrossItsBlocks) {
  std::string novel((std::size_t(70) << 20) + 123, '\0');
  for (std::size_t i = 0; i < novel.size(); ++i) novel[i] = char(i * 7 % 251);
  ThroughStandardInput([&](int fd) { WriteAll(fd, novel); },
                       [&] {
                         const Result<std::string> read = ReadNovelBytes("-", novel.size());
                         ASSERT_TRUE(read);
                         EXPECT_TRUE(*read == novel);
                       });
}

TEST(NovelBytes, AnEndlessPipeEndsOneBytePastTheLimit) {
  ThroughStandardInput(
      [](int fd) {
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
      },
      [] {
        const Result<std::string> read = ReadNovelBytes("-", 100000);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->size(), 100001u);
      });
}

}  // namespace
}  // namespace folio::cli
