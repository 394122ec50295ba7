#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace folio::test {

// The bytes of a file in tests/fixtures, or "" when it cannot be read.
inline std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(FOLIO_FIXTURES_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace folio::test
