#pragma once

#include <filesystem>
#include <string>

namespace folio::bench {

// A fresh folder under the system's temporary folder, removed with whatever
// the benchmark wrote into it. Its name is unique, so that benchmarks run
// side by side never write into each other's files.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace folio::bench
