#include "engine/text/TextLineSource.h"

#include <limits>
#include <stdexcept>

namespace folio {

namespace {

constexpr std::int32_t kLinesPerMark = 16;

// The first CR or LF from `start`, or npos. A plain loop: find_first_of
// looks each byte up in the set with a call of its own.
std::size_t FindLineBreak(std::string_view text, std::size_t start) {
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') return i;
  }
  return std::string_view::npos;
}

// Where the line after a line break at `lineBreak` starts.
std::size_t AfterLineBreak(std::string_view text, std::size_t lineBreak) {
  const bool crlf = text[lineBreak] == '\r' && text.substr(lineBreak + 1).starts_with('\n');
  return lineBreak + (crlf ? 2 : 1);
}

// Where the line after the one starting at `start` starts, or npos when that
// line is the last.
std::size_t NextLineStart(std::string_view text, std::size_t start) {
  const std::size_t lineBreak = FindLineBreak(text, start);
  return lineBreak == std::string_view::npos ? lineBreak : AfterLineBreak(text, lineBreak);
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
  std::int32_t line = i / kLinesPerMark * kLinesPerMark;
  std::size_t start = marks_[std::size_t(i / kLinesPerMark)];
  const std::uint64_t next = nextLine_.load(std::memory_order_relaxed);
  if (const auto nextLine = std::int32_t(next >> 32); nextLine > line && nextLine <= i) {
    line = nextLine;
    start = std::size_t(next & 0xFFFFFFFF);
  }
  for (; line < i; ++line) start = NextLineStart(text_, start);
  const std::string_view text = text_;
  const std::size_t end = FindLineBreak(text, start);
  if (end == std::string_view::npos) return text.substr(start);
  if (const std::size_t after = AfterLineBreak(text, end);
      after <= std::numeric_limits<std::uint32_t>::max()) {
    nextLine_.store(std::uint64_t(i + 1) << 32 | after, std::memory_order_relaxed);
  }
  return text.substr(start, end - start);
}

}  // namespace folio
