#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

  // Line i as a view that lasts until the next call with the same `buffer`.
  // A source that holds its text gives a view into it, so that a line of
  // many megabytes is never copied; others fill `buffer`.
  virtual std::string_view Read(std::int32_t i, std::string& buffer) const {
    buffer = Line(i);
    return buffer;
  }

  // The bytes of all lines, line breaks included, when the source holds them
  // and knows without reading; 0 otherwise.
  virtual std::size_t HeldBytes() const { return 0; }

  // Whether line i ends a paragraph of the text, as a line break in a file
  // does; a line the editor wraps goes on in the next one.
  virtual bool EndsParagraph(std::int32_t /*i*/) const { return true; }
};

}  // namespace folio
