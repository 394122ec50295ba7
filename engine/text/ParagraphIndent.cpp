#include "engine/text/ParagraphIndent.h"

#include "engine/text/TextPreparation.h"

namespace folio {

namespace {

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Control bytes, the tab among them, take no cell and so indent nothing.
bool IsBlankByte(char c) { return c == ' ' || static_cast<unsigned char>(c) <= 0x0D; }

}  // namespace

ParagraphIndent::ParagraphIndent(std::int32_t cells) {
  for (std::int32_t i = 0; i < cells; ++i) indent_ += kFullWidthSpace;
}

// From the line's start every byte is a character boundary until the first
// double-byte character, so the full-width space is matched where it stands.
std::string_view WithoutLeadingBlanks(std::string_view line) {
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsBlankByte(line[at])) {
      ++at;
    } else if (line.substr(at, 2) == kFullWidthSpace) {
      at += 2;
    } else {
      break;
    }
  }
  return line.substr(at);
}

void ParagraphIndent::AppendLine(std::string& bookText, std::string_view line) {
  if (atParagraphStart_) {
    line = WithoutLeadingBlanks(line);
    if (line.empty()) return;
    bookText += indent_;
    atParagraphStart_ = false;
  }
  AppendCells(bookText, line);
}

}  // namespace folio
