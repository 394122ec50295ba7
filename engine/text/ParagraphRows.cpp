#include "engine/text/ParagraphRows.h"

#include <algorithm>
#include <string_view>

#include "engine/text/TextPreparation.h"

namespace folio {

std::size_t ParagraphRows::NextRowStart(std::size_t at) const {
  const auto pageBytes = static_cast<std::size_t>(layout_.pageBytes);
  const auto rowBytes = static_cast<std::size_t>(layout_.rowBytes);
  const std::size_t inPage = at % pageBytes;
  return at - inPage + std::min(pageBytes, (inPage / rowBytes + 1) * rowBytes);
}

void ParagraphRows::EndParagraph(std::string& bookText) {
  // A line of spaces would show as an empty row beside the empty rows of
  // the empty lines around it.
  if (ShowsNothing(std::string_view(bookText).substr(paragraphStart_)))
    bookText.resize(paragraphStart_);
  const std::size_t end = bookText.size();
  if (end != paragraphStart_) {
    textEnd_ = end;
    emptyRowLast_ = false;
    // To the end of the row its last cell is in: nothing when it fills that
    // row.
    bookText.resize(NextRowStart(end - 1), ' ');
  } else if (!emptyRowLast_) {
    emptyRowLast_ = true;
    bookText.resize(NextRowStart(end), ' ');
  }
  paragraphStart_ = bookText.size();
}

void ParagraphRows::Finish(std::string& bookText) const {
  if (bookText.size() == paragraphStart_) bookText.resize(textEnd_);
}

}  // namespace folio
