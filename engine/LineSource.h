#pragma once

#include <cstdint>
#include <string>

namespace folio {

// Where a run reads the text from: the editor's display lines, the lines of
// a file, or a test's own.
class LineSource {
 public:
  virtual ~LineSource() = default;

  // At least 1: an empty text is one empty line.
  virtual std::int32_t LineCount() const = 0;

  // Line i (from 0) as code page 936 bytes, without its line-break bytes.
  virtual std::string Line(std::int32_t i) const = 0;
};

}  // namespace folio
