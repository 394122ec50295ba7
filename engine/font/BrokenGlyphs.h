#pragma once

#include <cstdint>
#include <string>

namespace folio {

// Characters whose glyph a face maps but its font file holds damaged, so
// that the next face with the character drew it instead: how many, and the
// first of them with the file that holds it.
struct BrokenGlyphs {
  std::int32_t count = 0;
  char32_t first = 0;
  std::string firstFile;  // as the file system names it

  bool operator==(const BrokenGlyphs&) const = default;
};

}  // namespace folio
