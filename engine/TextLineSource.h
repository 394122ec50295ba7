#pragma once

#include <string>
#include <vector>

#include "engine/LineSource.h"

namespace folio {

// The lines of a text held in memory, split at CR LF, LF or a lone CR. A text
// with n line breaks has n + 1 lines, as an editor shows it.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string cp936Text);

  std::int32_t LineCount() const override;
  std::string Line(std::int32_t i) const override;

 private:
  struct Span {
    std::size_t start;
    std::size_t length;
  };
  std::string text_;
  std::vector<Span> lines_;
};

}  // namespace folio
