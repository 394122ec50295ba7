#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace folio::test {

// The bytes of a file, or "" when it cannot be read.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The bytes of a file in tests/fixtures, or "" when it cannot be read.
inline std::string ReadFixture(const std::string& name) {
  return ReadFile(std::string(FOLIO_FIXTURES_DIR) + "/" + name);
}

}  // namespace folio::test
