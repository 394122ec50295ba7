#include "app/EditorText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <array>
#include <vector>

namespace folio {

namespace {

constexpr std::array<LineBreak, 6> kLineBreaks = {
    LineBreak::CrLf,       LineBreak::Lf,       LineBreak::Cr, LineBreak::ParagraphSeparator,
    LineBreak::FrameStart, LineBreak::FrameEnd,
};

// The break that starts at text[i], and its length in units; 0 when none.
int BreakAt(QStringView text, qsizetype i, LineBreak& lineBreak) {
  switch (text[i].unicode()) {
    case u'\r':
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        lineBreak = LineBreak::CrLf;
        return 2;
      }
      lineBreak = LineBreak::Cr;
      return 1;
    case u'\n':
      lineBreak = LineBreak::Lf;
      return 1;
    case 0x2029:
      lineBreak = LineBreak::ParagraphSeparator;
      return 1;
    case 0xFDD0:
      lineBreak = LineBreak::FrameStart;
      return 1;
    case 0xFDD1:
      lineBreak = LineBreak::FrameEnd;
      return 1;
    default:
      return 0;
  }
}

}  // namespace

QStringView LineBreakText(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::CrLf:
      return u"\r\n";
    case LineBreak::Lf:
      return u"\n";
    case LineBreak::Cr:
      return u"\r";
    case LineBreak::ParagraphSeparator:
      return u"\u2029";
    case LineBreak::FrameStart:
      return u"\uFDD0";
    case LineBreak::FrameEnd:
      return u"\uFDD1";
  }
  return u"\r\n";
}

LineBreak SetEditorText(QTextDocument& document, QStringView text, LineBreak fallback) {
  // The document is filled with plain line feeds, one per block; the breaks
  // that the text really had go into the blocks' user state.
  QString lines;
  lines.reserve(text.size());
  std::vector<LineBreak> breaks;
  for (qsizetype i = 0; i < text.size();) {
    LineBreak lineBreak;
    if (const int length = BreakAt(text, i, lineBreak)) {
      lines += u'\n';
      breaks.push_back(lineBreak);
      i += length;
    } else {
      lines += text[i];
      ++i;
    }
  }
  document.setPlainText(lines);
  QTextBlock block = document.begin();
  for (const LineBreak lineBreak : breaks) {
    block.setUserState(static_cast<int>(lineBreak));
    block = block.next();
  }
  document.setModified(false);
  return breaks.empty() ? fallback : breaks.front();
}

QString EditorText(const QTextDocument& document, LineBreak typedBreak) {
  QString text;
  text.reserve(document.characterCount());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    text += block.text();
    if (!block.next().isValid()) break;
    const int state = block.userState();
    const bool known = state >= 0 && state < static_cast<int>(kLineBreaks.size());
    text += LineBreakText(known ? kLineBreaks[static_cast<std::size_t>(state)] : typedBreak);
  }
  return text;
}

}  // namespace folio
