/*
 * mkdtemp replaces the XXXXXX in place and creates the folder, and remove_all deletes it with
 * everything in it.
 */
#include "bench/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace folio::bench {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "folio-bench-XXXXXX").string();
  // The pattern's own buffer is edited, so afterwards pattern holds the real name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw fs::filesystem_error("no temporary folder", pattern,
                               std::error_code(errno, std::generic_category()));
  }
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;  // a folder left behind must not end the benchmark
  fs::remove_all(path_, ignored);
}

}  // namespace folio::bench
