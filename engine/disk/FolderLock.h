#pragma once

#include <functional>
#include <utility>

namespace folio {

// A book folder held by one run (see FileSystem::LockFolder). The folder is
// free again once the lock goes, however the run ends.
class FolderLock {
 public:
  // Not held: the folder's file system keeps no locks.
  FolderLock() = default;
  explicit FolderLock(std::function<void()> release) : release_(std::move(release)) {}
  FolderLock(FolderLock&& other) noexcept : release_(std::exchange(other.release_, {})) {}
  FolderLock& operator=(FolderLock&&) = delete;
  ~FolderLock() {
    if (release_) release_();
  }

  bool Held() const { return static_cast<bool>(release_); }

 private:
  std::function<void()> release_;
};

}  // namespace folio
