#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace folio::test {

// A program run as a child with standard streams of the test's choosing:
// closed, a file or socket the test opened, or a pipe the test reads. The
// child starts as a shell starts a program: the signals a program may catch
// or ignore at their default, none blocked, and no other file of the test
// open in it.
class ChildProcess {
 public:
  static constexpr int kClosed = -1;
  static constexpr int kCaptured = -2;

  struct Streams {
    int in = kClosed;
    int out = kCaptured;
    int err = kCaptured;
  };

  struct Ended {
    int status = -1;  // the exit status, or -1 when a signal ended it
    int signal = 0;   // the signal that ended it, or 0
    std::string out;  // what it wrote on a captured stream
    std::string err;
  };

  // `beforeExec` runs in the child just before the program replaces it (to
  // lower a limit, say); only async-signal-safe calls belong there.
  ChildProcess(const std::vector<std::string>& arguments, const std::string& folder,
               Streams streams, const std::function<void()>& beforeExec = {}) {
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    if (streams.out == kCaptured) ::pipe2(outPipe, O_CLOEXEC);
    if (streams.err == kCaptured) ::pipe2(errPipe, O_CLOEXEC);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      Place(streams.in, -1, STDIN_FILENO);
      Place(streams.out, outPipe[1], STDOUT_FILENO);
      Place(streams.err, errPipe[1], STDERR_FILENO);
      ::closefrom(3);
      for (const int signal : {SIGHUP, SIGINT, SIGTERM, SIGPIPE, SIGXFSZ})
        std::signal(signal, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if (::chdir(folder.c_str()) != 0) ::_exit(127);
      if (beforeExec) beforeExec();
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    for (const int end : {outPipe[1], errPipe[1]}) {
      if (end >= 0) ::close(end);
    }
    out_ = outPipe[0];
    err_ = errPipe[0];
  }

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !waited_) Wait();
  }

  pid_t Pid() const { return pid_; }

  // Waits until `ready` holds, looking every few milliseconds, for at most
  // `deadline`: false when the child ended first (a crash must fail the
  // test, not hang it) or the time ran out.
  bool WaitUntil(const std::function<bool()>& ready,
                 std::chrono::milliseconds deadline = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!ready()) {
      if (HasEnded() || std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Reads the captured streams to their end, then waits for the child.
  Ended Wait() {
    Ended ended;
    std::vector<pollfd> open;
    for (const int fd : {out_, err_}) {
      if (fd >= 0) open.push_back({fd, POLLIN, 0});
    }
    while (!open.empty()) {
      ::poll(open.data(), open.size(), -1);
      for (auto it = open.begin(); it != open.end();) {
        char block[4096];
        const ssize_t n = it->revents != 0 ? ::read(it->fd, block, sizeof block) : -2;
        if (n > 0) (it->fd == out_ ? ended.out : ended.err).append(block, std::size_t(n));
        if (n == 0 || n == -1) {
          ::close(it->fd);
          it = open.erase(it);
        } else {
          ++it;
        }
      }
    }
    int status = reaped_.value_or(0);
    if (!reaped_) ::waitpid(pid_, &status, 0);
    waited_ = true;
    if (WIFEXITED(status)) ended.status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) ended.signal = WTERMSIG(status);
    return ended;
  }

 private:
  // Whether the child has ended, reaping it then; its status is kept for
  // Wait.
  bool HasEnded() {
    if (reaped_) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    reaped_ = status;
    return true;
  }

  static void Place(int given, int pipeEnd, int fd) {
    if (given == kClosed) {
      ::close(fd);
    } else {
      ::dup2(given == kCaptured ? pipeEnd : given, fd);
    }
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  bool waited_ = false;
  std::optional<int> reaped_;  // the status, once reaped before Wait
};

}  // namespace folio::test
