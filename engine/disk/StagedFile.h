#pragma once

#include <string>
#include <utility>

#include "engine/disk/FileSystem.h"
#include "engine/settings/Result.h"

namespace folio {

// A file staged on disk by FileSystem::StageFile, dropped unless it is
// placed: a run that stops early leaves no staged file behind.
class StagedFile {
 public:
  StagedFile(FileSystem& files, std::string staged) : files_(&files), staged_(std::move(staged)) {}
  StagedFile(StagedFile&& other) noexcept
      : files_(other.files_), staged_(std::exchange(other.staged_, {})) {}
  StagedFile& operator=(StagedFile&&) = delete;
  ~StagedFile() {
    if (!staged_.empty()) files_->DropFile(staged_);
  }

  Status PlaceAt(const std::string& path) {
    return files_->PlaceFile(std::exchange(staged_, {}), path);
  }

 private:
  FileSystem* files_;
  std::string staged_;
};

}  // namespace folio
