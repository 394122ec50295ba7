/*
 * Builds the book's text line by line: each source line is filtered by the settings and appended
 * as cells, with progress reported after every line.
 */
#include "engine/BookText.h"

#include "engine/TextPreparation.h"

namespace folio {

std::string BuildBookText(const LineSource& lines, const BookSettings& settings,
                          const LineProgress& afterLine) {
  std::string bookText;
  std::string buffer;
  const std::int32_t lineCount = lines.LineCount();
  for (std::int32_t i = 0; i < lineCount; ++i) {
    AppendCells(bookText, FilterLine(lines.Read(i, buffer), settings));
    if (afterLine) afterLine(i, lineCount);
  }
  return bookText;
}

}  // namespace folio
