#include "engine/disk/LeftoverStaging.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "engine/disk/StagingName.h"
#include "engine/layout/PageFilePath.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// File times may come from another machine's clock (a network disk) and the
// system's boot time moves with clock corrections: only a file older than
// its owner's start by more than this is taken for an earlier process's.
constexpr auto kClockSlack = std::chrono::minutes(5);

// The field of /proc/PID/stat that holds the start, after the name in
// parentheses (which may itself hold spaces and parentheses).
constexpr int kStartTimeField = 22;

std::optional<Clock::time_point> BootTime() {
  std::ifstream stat("/proc/stat");
  std::string key;
  long long seconds = 0;
  while (stat >> key) {
    if (key == "btime" && stat >> seconds) return Clock::from_time_t(seconds);
    stat.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return std::nullopt;
}

std::optional<Clock::time_point> ProcessStart(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(file, line)) return std::nullopt;
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
  std::string skipped;
  for (int field = 3; field < kStartTimeField; ++field) fields >> skipped;
  unsigned long long ticks = 0;
  const std::optional<Clock::time_point> boot = BootTime();
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (!(fields >> ticks) || !boot || ticksPerSecond <= 0) return std::nullopt;
  return *boot + std::chrono::duration_cast<Clock::duration>(
                     std::chrono::duration<double>(double(ticks) / double(ticksPerSecond)));
}

// The lock keeps every other run out of this book folder, but a run into a
// book folder of its own may stage here all the same when its folder is one
// of this book's sub-folders; its files stay while it lives. A process that
// only bears the PID of the one that staged the file (the number was used
// again) started after the file was last written, and that file is a
// leftover, this run's own PID included, as it has staged nothing yet.
bool MayStillBeWritten(pid_t owner, Clock::time_point written) {
  if (::kill(owner, 0) != 0 && errno == ESRCH) return false;  // EPERM: alive, another user's
  const std::optional<Clock::time_point> started = ProcessStart(owner);
  return !started || written + kClockSlack > *started;
}

Clock::time_point ModifiedAt(const struct stat& info) {
  return Clock::from_time_t(info.st_mtim.tv_sec) +
         std::chrono::duration_cast<Clock::duration>(
             std::chrono::nanoseconds(info.st_mtim.tv_nsec));
}

void RemoveLeftoversIn(const fs::path& folder) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::optional<pid_t> owner = StagingOwner(it->path().filename().native());
    struct stat info;
    if (!owner || ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (!MayStillBeWritten(*owner, ModifiedAt(info))) ::unlink(it->path().c_str());
  }
}

}  // namespace

void RemoveLeftoverStaging(const fs::path& bookFolder) {
  RemoveLeftoversIn(bookFolder);
  std::error_code error;
  for (fs::directory_iterator it(bookFolder, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code notFolder;
    if (IsPageSubfolderName(it->path().filename().native()) && it->is_directory(notFolder)) {
      RemoveLeftoversIn(it->path());
    }
  }
}

}  // namespace folio
