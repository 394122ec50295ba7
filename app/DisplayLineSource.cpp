#include "app/DisplayLineSource.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include "app/EditorText.h"
#include "qtcommon/Cp936Text.h"

namespace folio {

namespace {

// The width at which the editor wraps its lines. The editor's own layout
// knows it; asking it to lay out the first block is the one way to read it
// that cannot drift from how the editor computes it.
qreal editorLineWidth(const QPlainTextEdit& editor) {
  const QTextDocument& document = *editor.document();
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document.documentLayout());
  const QTextBlock first = document.begin();
  layout->ensureBlockLayout(first);
  return first.layout()->lineCount() > 0 ? first.layout()->lineAt(0).width() : qreal(INT_MAX);
}

}  // namespace

DisplayLineSource::DisplayLineSource(const QPlainTextEdit& editor, std::int32_t maxLines) {
  const QTextDocument& document = *editor.document();
  const QFont font = document.defaultFont();
  const QTextOption option = document.defaultTextOption();
  const qreal lineWidth = editorLineWidth(editor);
  // Room for the whole text at once, as code page 936 takes at most two
  // bytes for a UTF-16 unit: grown by doubling, a novel's lines would be
  // copied again and again, and held twice for a moment. Room never written
  // takes no memory.
  if (maxLines == std::numeric_limits<std::int32_t>::max()) {
    text_.reserve(2 * std::size_t(document.characterCount()));
  }
  starts_.push_back(0);
  for (QTextBlock block = document.begin(); block.isValid() && LineCount() < maxLines;
       block = block.next()) {
    addBlockLines(block, font, option, lineWidth, maxLines);
  }
}

void DisplayLineSource::addBlockLines(const QTextBlock& block, const QFont& font,
                                      const QTextOption& option, qreal lineWidth,
                                      std::int32_t maxLines) {
  const QString text = block.text();
  QTextLayout layout(text, font);
  layout.setTextOption(option);
  layout.beginLayout();
  // Each line starts where the one before it ended, and the last one ends
  // with the block, or the lines lack some of its text.
  int end = 0;
  bool whole = true;
  const std::size_t firstLine = endsParagraph_.size();
  QTextLine line = layout.createLine();
  for (; line.isValid() && LineCount() < maxLines; line = layout.createLine()) {
    line.setLeadingIncluded(true);
    line.setLineWidth(lineWidth);
    whole = whole && line.textStart() == end;
    end = line.textStart() + line.textLength();
    text_ += toBookCp936(QStringView(text).mid(line.textStart(), line.textLength()));
    starts_.push_back(text_.size());
    endsParagraph_.push_back(false);
  }
  layout.endLayout();
  const bool read = !line.isValid();
  // Its last line, when this source holds it.
  if (read && endsParagraph_.size() > firstLine) {
    const QTextBlock next = block.next();
    endsParagraph_.back() = !next.isValid() || !joinsPreviousBlock(next);
  }
  if ((!whole || (read && end != text.size())) && !firstGap_) {
    firstGap_ = Gap{block.position(), block.length() - 1};
  }
}

std::int32_t DisplayLineSource::LineCount() const {
  return static_cast<std::int32_t>(starts_.size() - 1);
}

bool DisplayLineSource::EndsParagraph(std::int32_t i) const {
  return endsParagraph_.at(static_cast<std::size_t>(i));
}

std::string DisplayLineSource::Line(std::int32_t i) const {
  std::string buffer;
  return std::string(Read(i, buffer));
}

std::string_view DisplayLineSource::Read(std::int32_t i, std::string&) const {
  const auto index = static_cast<std::size_t>(i);
  return std::string_view(text_).substr(starts_.at(index),
                                        starts_.at(index + 1) - starts_.at(index));
}

// As a file of these lines would hold them, one break byte after each.
std::size_t DisplayLineSource::HeldBytes() const { return text_.size() + starts_.size() - 1; }

}  // namespace folio
