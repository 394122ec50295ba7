#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace folio::cli {

// The book folder made for a run, with the parents it lacked. Until Keep(),
// the folders made here go again (each only while empty) when this goes,
// so that a run refused after its folder was made leaves nothing behind,
// and so does a folder that can be made only part of the way.
class BookFolder {
 public:
  // `bookFolder` is the engine's path (code page 936). The refusal names it
  // and gives the system's reason.
  static Result<BookFolder> Make(const std::string& bookFolder);

  BookFolder(BookFolder&& other) noexcept = default;
  BookFolder& operator=(BookFolder&&) = delete;
  ~BookFolder();

  // The run has begun: what it made stays, folders included.
  void Keep() { made_.clear(); }

 private:
  BookFolder() = default;
  std::vector<std::filesystem::path> made_;  // outermost first
};

}  // namespace folio::cli
