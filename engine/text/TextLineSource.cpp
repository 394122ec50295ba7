#include "engine/text/TextLineSource.h"

#include <stdexcept>

namespace folio {

namespace {

constexpr std::int32_t kLinesPerMark = 16;

// Where the line after the one starting at `start` starts, or npos when that
// line is the last.
std::size_t NextLineStart(std::string_view text, std::size_t start) {
  const std::size_t lineBreak = text.find_first_of("\r\n", start);
  if (lineBreak == std::string_view::npos) return std::string_view::npos;
  const bool crlf = text[lineBreak] == '\r' && text.substr(lineBreak + 1).starts_with('\n');
  return lineBreak + (crlf ? 2 : 1);
}

}  // namespace

TextLineSource::TextLineSource(std::string cp936Text) : text_(std::move(cp936Text)) {
  for (std::size_t start = 0; start != std::string_view::npos;
       start = NextLineStart(text_, start)) {
    if (lineCount_ % kLinesPerMark == 0) marks_.push_back(start);
    ++lineCount_;
  }
}

std::int32_t TextLineSource::LineCount() const { return lineCount_; }

std::string TextLineSource::Line(std::int32_t i) const { return std::string(LineAt(i)); }

std::string_view TextLineSource::Read(std::int32_t i, std::string&) const { return LineAt(i); }

std::string_view TextLineSource::LineAt(std::int32_t i) const {
  if (i < 0 || i >= lineCount_) throw std::out_of_range("TextLineSource: no such line");
  std::size_t start = marks_[std::size_t(i / kLinesPerMark)];
  for (std::int32_t skip = i % kLinesPerMark; skip > 0; --skip) start = NextLineStart(text_, start);
  const std::string_view text = text_;
  const std::size_t end = text.find_first_of("\r\n", start);
  return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace folio
