#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/Result.h"

namespace folio {

// Every change the engine makes on disk goes through here, so that tests can
// stand in a disk that fills up or a folder that refuses to be made. Paths
// are the engine's code page 936 bytes; they become UTF-8 file names only
// inside.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Makes one folder; its parent must exist. A folder already there is fine.
  virtual Status CreateFolder(const std::string& path) = 0;

  // Puts `bytes` at `path`, replacing a file already there. Either all bytes
  // arrive or the old state stays: no partial file is left under `path`.
  virtual Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) = 0;
};

// The machine's own file system.
FileSystem& LocalFileSystem();

// The file name the operating system receives for an engine path.
std::filesystem::path NativePath(std::string_view path);

// A path as the user reads it in a message (UTF-8).
std::string DisplayPath(std::string_view path);

}  // namespace folio
