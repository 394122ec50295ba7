#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/LineSource.h"

namespace folio {

// The lines of a text held in memory, split at CR LF, LF or a lone CR. A text
// with n line breaks has n + 1 lines, as an editor shows it.
class TextLineSource : public LineSource {
 public:
  explicit TextLineSource(std::string cp936Text);

  std::int32_t LineCount() const override;
  std::string Line(std::int32_t i) const override;
  std::string_view Read(std::int32_t i, std::string& buffer) const override;
  std::size_t HeldBytes() const override { return text_.size(); }

 private:
  std::string_view LineAt(std::int32_t i) const;

  std::string text_;
  std::int32_t lineCount_ = 0;
  // Where every kLinesPerMark-th line starts. A text of nothing but line
  // breaks has as many lines as bytes: an entry for each would take eight
  // times the text, these take half of it.
  std::vector<std::size_t> marks_;
  // The line after the last one read and where it starts (line << 32 |
  // start), so that reading line after line takes one step each instead of
  // a walk from the mark. One word: threads reading at once each find a
  // line and a start that belong together.
  mutable std::atomic<std::uint64_t> nextLine_{0};
};

}  // namespace folio
