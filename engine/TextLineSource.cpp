/*
 * Splits the held text into start-and-length spans once, at construction; Line copies one span
 * out.
 */
#include "engine/TextLineSource.h"

namespace folio {

TextLineSource::TextLineSource(std::string cp936Text) : text_(std::move(cp936Text)) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] != '\r' && text_[i] != '\n') continue;
    lines_.push_back({start, i - start});
    // A CR followed by LF is one break: skipping the LF keeps an empty line from appearing between
    // them.
    if (text_[i] == '\r' && i + 1 < text_.size() && text_[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines_.push_back({start, text_.size() - start});
}

std::int32_t TextLineSource::LineCount() const { return static_cast<std::int32_t>(lines_.size()); }

std::string TextLineSource::Line(std::int32_t i) const {
  const Span& line = lines_.at(i);
  return text_.substr(line.start, line.length);
}

}  // namespace folio
