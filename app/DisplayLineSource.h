#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/text/LineSource.h"

namespace folio {

// The editor's display lines, as the editor wraps them at its current width,
// each in code page 936: what a book-making run reads. Taken once, when the
// source is made, so that a run on another thread reads a text that does not
// change under it.
class DisplayLineSource : public LineSource {
 public:
  // At most `maxLines` of them, from the first: enough for a page's preview
  // without laying out a whole novel.
  explicit DisplayLineSource(const QPlainTextEdit& editor,
                             std::int32_t maxLines = std::numeric_limits<std::int32_t>::max());

  std::int32_t LineCount() const override;
  std::string Line(std::int32_t i) const override;
  // A view into the lines taken: the run reads every line without a copy.
  std::string_view Read(std::int32_t i, std::string& buffer) const override;
  // Known without reading, so that the run makes room for its book text
  // once instead of growing it by copies.
  std::size_t HeldBytes() const override;
  // The last line of each of the editor's lines, but for a piece of a long
  // line that goes on in the next block.
  bool EndsParagraph(std::int32_t i) const override;

  // A block of the editor's text that its lines do not hold whole: where it
  // starts in the document and how long it is, in UTF-16 units. Qt lays out
  // no line at all for a block beyond its means, and a run on the lines
  // would make a book without that text.
  struct Gap {
    int position = 0;
    int length = 0;
  };
  // The first such block of those the lines were taken from; none when the
  // lines hold every character of them, in order.
  std::optional<Gap> firstGap() const { return firstGap_; }

 private:
  void addBlockLines(const QTextBlock& block, const QFont& font, const QTextOption& option,
                     qreal lineWidth, std::int32_t maxLines);

  std::string text_;                 // every line's bytes, one after the other
  std::vector<std::size_t> starts_;  // where each line starts in text_, and the end
  std::vector<bool> endsParagraph_;  // for each line
  std::optional<Gap> firstGap_;
};

}  // namespace folio
