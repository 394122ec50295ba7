#include "app/EditorText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <optional>
#include <vector>

namespace folio {

namespace {

constexpr std::array<LineBreak, 6> kLineBreaks = {
    LineBreak::kCrLf,       LineBreak::kLf,       LineBreak::kCr, LineBreak::kParagraphSeparator,
    LineBreak::kFrameStart, LineBreak::kFrameEnd,
};

// The break that starts at text[i], and its length in units; 0 when none.
int breakAt(QStringView text, qsizetype i, LineBreak& lineBreak) {
  switch (text[i].unicode()) {
    case u'\r':
      if (i + 1 < text.size() && text[i + 1] == u'\n') {
        lineBreak = LineBreak::kCrLf;
        return 2;
      }
      lineBreak = LineBreak::kCr;
      return 1;
    case u'\n':
      lineBreak = LineBreak::kLf;
      return 1;
    case 0x2029:
      lineBreak = LineBreak::kParagraphSeparator;
      return 1;
    case 0xFDD0:
      lineBreak = LineBreak::kFrameStart;
      return 1;
    case 0xFDD1:
      lineBreak = LineBreak::kFrameEnd;
      return 1;
    default:
      return 0;
  }
}

// How a block ends: with the break the text had there, or joined to the next
// block as the next piece of the same long line.
using BlockEnd = std::optional<LineBreak>;

// Marks a piece of a long line as joined to the block before it. It is a
// property of the block format, which undo and redo restore with the text
// (a block's user state they do not). Qt gives a block that it splits off
// another the other's format, which would join it and swallow the break just
// typed; insertEditorText makes its blocks with their own format.
constexpr int kJoinsPreviousProperty = QTextFormat::UserProperty;

QTextBlockFormat joinedFormat() {
  QTextBlockFormat format;
  format.setProperty(kJoinsPreviousProperty, true);
  return format;
}

// Calls visit(line, break) for each line of `text`, the break after it
// (none after the last).
template <typename Visit>
void forEachLine(QStringView text, Visit visit) {
  qsizetype lineStart = 0;
  for (qsizetype i = 0; i < text.size();) {
    LineBreak lineBreak;
    if (const int length = breakAt(text, i, lineBreak)) {
      visit(text.mid(lineStart, i - lineStart), std::optional<LineBreak>(lineBreak));
      i += length;
      lineStart = i;
    } else {
      ++i;
    }
  }
  visit(text.mid(lineStart), std::optional<LineBreak>());
}

// Whether line[i - 1] is a character beyond ASCII (a Chinese character or
// punctuation, where the editor wraps anyway), which in code page 936 is a
// whole cell: cut after it, a long line gives the run's lines the same cells
// as the uncut line.
bool endsCell(QStringView line, qsizetype i) {
  const QChar before = line[i - 1];
  return before.unicode() >= 0x80 && !before.isHighSurrogate();
}

bool followsSpace(QStringView line, qsizetype i) { return line[i - 1] == u' '; }

// Where the piece of `line` that starts at `start` ends: after a whole cell
// near the limit, else after a space (a line of ASCII words), else at the
// limit, though never inside a surrogate pair.
qsizetype pieceEnd(QStringView line, qsizetype start) {
  const qsizetype limit = start + kLongLinePiece;
  if (line.size() <= limit) return line.size();
  constexpr qsizetype kSearch = 1024;
  for (const auto isCutPoint : {endsCell, followsSpace}) {
    for (qsizetype i = limit; i > limit - kSearch; --i) {
      if (isCutPoint(line, i)) return i;
    }
  }
  return line[limit - 1].isHighSurrogate() ? limit - 1 : limit;
}

// Calls visit(piece, first) for each piece of at most kLongLinePiece units
// of `line`, in order; a line of that length or shorter is one piece.
template <typename Visit>
void forEachPiece(QStringView line, Visit visit) {
  qsizetype start = 0;
  do {
    const qsizetype end = pieceEnd(line, start);
    visit(line.mid(start, end - start), start == 0);
    start = end;
  } while (start < line.size());
}

// Gives each block of a text just set the end that it had in the text, as
// one change without undo history: block by block the editor would lay out
// each changed block at once.
void markBlockEnds(QTextDocument& document, const std::vector<BlockEnd>& ends) {
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  QTextBlock block = document.begin();
  for (const BlockEnd& end : ends) {
    const QTextBlock next = block.next();
    if (end) {
      block.setUserState(static_cast<int>(*end));
    } else {
      cursor.setPosition(next.position());
      cursor.setBlockFormat(joinedFormat());
    }
    block = next;
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
}

}  // namespace

QStringView lineBreakText(LineBreak lineBreak) {
  switch (lineBreak) {
    case LineBreak::kCrLf:
      return u"\r\n";
    case LineBreak::kLf:
      return u"\n";
    case LineBreak::kCr:
      return u"\r";
    case LineBreak::kParagraphSeparator:
      return u"\u2029";
    case LineBreak::kFrameStart:
      return u"\uFDD0";
    case LineBreak::kFrameEnd:
      return u"\uFDD1";
  }
  return u"\r\n";
}

LineBreak setEditorText(QTextDocument& document, QString text, LineBreak fallback) {
  // The document is filled with plain line feeds, one per block; the breaks
  // that the text really had go into the blocks' user state, and the pieces
  // of a long line are marked as joined.
  QString lines;
  lines.reserve(text.size() + text.size() / kLongLinePiece);
  std::vector<BlockEnd> ends;
  forEachLine(text, [&](QStringView line, std::optional<LineBreak> lineBreak) {
    forEachPiece(line, [&](QStringView piece, bool first) {
      if (!first) {
        lines += u'\n';
        ends.push_back(std::nullopt);
      }
      lines += piece;
    });
    if (lineBreak) {
      lines += u'\n';
      ends.push_back(lineBreak);
    }
  });
  text = QString();
  document.setPlainText(lines);
  markBlockEnds(document, ends);
  document.setModified(false);
  for (const BlockEnd& end : ends) {
    if (end) return *end;
  }
  return fallback;
}

QString editorText(const QTextDocument& document, LineBreak typedBreak) {
  QString text;
  text.reserve(document.characterCount());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    text += block.text();
    const QTextBlock next = block.next();
    if (!next.isValid()) break;
    if (joinsPreviousBlock(next)) continue;
    const int state = block.userState();
    const bool known = state >= 0 && state < static_cast<int>(kLineBreaks.size());
    text += lineBreakText(known ? kLineBreaks[static_cast<std::size_t>(state)] : typedBreak);
  }
  return text;
}

bool joinsPreviousBlock(const QTextBlock& block) {
  return block.blockFormat().boolProperty(kJoinsPreviousProperty);
}

void insertEditorText(QTextCursor& cursor, QStringView text) {
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  // A block made here is given its format: the one that Qt would copy from
  // the block the cursor is in may join it to the block before, which would
  // swallow the typed break.
  bool firstLine = true;
  forEachLine(text, [&](QStringView line, std::optional<LineBreak>) {
    if (!firstLine) cursor.insertBlock(QTextBlockFormat());
    firstLine = false;
    forEachPiece(line, [&](QStringView piece, bool first) {
      if (!first) cursor.insertBlock(joinedFormat());
      cursor.insertText(piece.toString());
    });
  });
  cursor.endEditBlock();
}

QString selectedEditorText(const QTextCursor& cursor) {
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  QString text;
  for (QTextBlock block = cursor.document()->findBlock(start);
       block.isValid() && block.position() <= end; block = block.next()) {
    if (block.position() > start && !joinsPreviousBlock(block)) text += u'\n';
    const int from = std::max(start, block.position()) - block.position();
    const int to = std::min(end, block.position() + block.length() - 1) - block.position();
    text += QStringView(block.text()).mid(from, to - from);
  }
  return text;
}

}  // namespace folio
