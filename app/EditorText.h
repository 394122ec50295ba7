#pragma once

#include <QString>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace folio {

// The ways a text can end a line that the editor turns into a block break.
// Each block remembers the break that ended it in the file, so that an
// unchanged text is written back with the same bytes, mixed line ends
// included.
enum class LineBreak {
  kCrLf,
  kLf,
  kCr,
  kParagraphSeparator,  // U+2029
  kFrameStart,          // U+FDD0, which Qt's text document takes as a break too
  kFrameEnd,            // U+FDD1
};

QStringView lineBreakText(LineBreak lineBreak);

// A line longer than this many UTF-16 units is held in several blocks, each
// joined to the one before it without a break. Qt lays out a block as a
// whole, again on every change in it, and cannot lay out one of tens of
// millions of characters at all; pieces of this size are laid out in
// milliseconds. Lines of a novel's paragraphs are far shorter and stay whole.
inline constexpr qsizetype kLongLinePiece = 32768;

// Puts `text` into `document` (without undo history, as a freshly loaded
// text) and gives the break that the text uses first, or `fallback` when it
// has none. That break is the one for the lines that are typed later.
// `text` is let go once the document's lines are made of it, before the
// document takes its own copy: a long novel is held twice at most.
LineBreak setEditorText(QTextDocument& document, QString text, LineBreak fallback);

// The document's text with each block's own break after it; blocks made in
// the editor end with `typedBreak`, and a block joined to the one before it
// follows it with no break between.
QString editorText(const QTextDocument& document, LineBreak typedBreak);

// Whether `block` is a piece of a long line that goes on from the block
// before it, with no break between them.
bool joinsPreviousBlock(const QTextBlock& block);

// Replaces the cursor's selection with `text` as one edit (one undo step):
// its line breaks become breaks typed in the editor, and a long line is held
// in joined pieces as a loaded one is.
void insertEditorText(QTextCursor& cursor, QStringView text);

// The selected text with "\n" for each break and nothing where a long line's
// pieces join, as it goes to the clipboard.
QString selectedEditorText(const QTextCursor& cursor);

}  // namespace folio
