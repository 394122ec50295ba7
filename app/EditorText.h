#pragma once

#include <QString>

class QTextDocument;

namespace folio {

// The ways a text can end a line that the editor turns into a block break.
// Each block remembers the break that ended it in the file, so that an
// unchanged text is written back with the same bytes, mixed line ends
// included.
enum class LineBreak {
  CrLf,
  Lf,
  Cr,
  ParagraphSeparator,  // U+2029
  FrameStart,          // U+FDD0, which Qt's text document takes as a break too
  FrameEnd,            // U+FDD1
};

QStringView LineBreakText(LineBreak lineBreak);

// Puts `text` into `document` (without undo history, as a freshly loaded
// text) and gives the break that the text uses first, or `fallback` when it
// has none. That break is the one for the lines that are typed later.
LineBreak SetEditorText(QTextDocument& document, QStringView text, LineBreak fallback);

// The document's text with each block's own break after it; blocks made in
// the editor end with `typedBreak`.
QString EditorText(const QTextDocument& document, LineBreak typedBreak);

}  // namespace folio
