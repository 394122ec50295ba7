#include "app/CFolioView.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QRegularExpression>

#include "app/CFolioDoc.h"
#include "app/DisplayLineSource.h"
#include "app/DocumentCodec.h"
#include "app/DroppedFiles.h"
#include "app/EditorText.h"

namespace folio {

namespace {

bool isLineEndKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool isTypedText(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (isLineEndKey(event)) return true;
  return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

}  // namespace

CFolioView::CFolioView(CFolioDoc* document, QWidget* parent)
    : QPlainTextEdit(parent), document_(document) {
  QTextDocument* text = document_->textDocument();
  setDocument(text);
  // As the editor sets up a text of its own: laid out for the screen it is
  // shown on, in its font.
  text->documentLayout()->setPaintDevice(viewport());
  text->setDefaultFont(font());
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A text just read is shown from its start.
  connect(document_, &CFolioDoc::textReplaced, this, [this] { moveCursor(QTextCursor::Start); });
}

// The document outlives the view: its layout must not keep the view's
// viewport.
CFolioView::~CFolioView() { document_->textDocument()->documentLayout()->setPaintDevice(nullptr); }

std::unique_ptr<DisplayLineSource> CFolioView::makeLineSource() const {
  return std::make_unique<DisplayLineSource>(*this);
}

void CFolioView::keyPressEvent(QKeyEvent* event) {
  if (isTypedText(*event) && !isReadOnly()) {
    const QString typed = event->text().isEmpty() ? QStringLiteral("\n") : event->text();
    if (fittingPart(typed).size() < typed.size()) {
      QApplication::beep();
      event->accept();
      return;
    }
  }
  if (isLineEndKey(*event) && isTypedText(*event) && !isReadOnly()) {
    // Typed here rather than by Qt, which would give the new block the format
    // of the one it splits: a piece of a long line would stay joined and the
    // break would be lost. Shift+Enter ends the line too, where Qt would
    // insert U+2028, a break inside the line that no text file holds.
    insertTypedText(QStringLiteral("\n"));
    event->accept();
    return;
  }
  stepOverJoin(*event);
  QPlainTextEdit::keyPressEvent(event);
}

void CFolioView::stepOverJoin(const QKeyEvent& event) {
  const bool backspace = event.key() == Qt::Key_Backspace;
  const bool forwardDelete = event.key() == Qt::Key_Delete;
  if (!(backspace || forwardDelete) || event.modifiers() != Qt::NoModifier) return;
  // Where the pieces of a long line join there is no break to delete: the
  // key deletes the character on the other side, as in an unbroken line.
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) return;
  while (backspace && cursor.atBlockStart() && joinsPreviousBlock(cursor.block())) {
    cursor.movePosition(QTextCursor::PreviousCharacter);
  }
  while (forwardDelete && cursor.atBlockEnd() && joinsPreviousBlock(cursor.block().next())) {
    cursor.movePosition(QTextCursor::NextCharacter);
  }
  setTextCursor(cursor);
}

void CFolioView::insertTypedText(const QString& text) {
  QTextCursor cursor = textCursor();
  insertEditorText(cursor, text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void CFolioView::inputMethodEvent(QInputMethodEvent* event) {
  const QString fitting = fittingPart(event->commitString());
  if (fitting.size() == event->commitString().size()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QApplication::beep();
  QInputMethodEvent shortened(event->preeditString(), event->attributes());
  shortened.setCommitString(fitting, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&shortened);
}

void CFolioView::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const QString text = source->text();
  const QString fitting = fittingPart(text);
  if (fitting.size() < text.size()) QApplication::beep();
  if (fitting.isEmpty()) return;
  insertTypedText(fitting);
}

QMimeData* CFolioView::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(selectedEditorText(textCursor()));
  return data;
}

void CFolioView::dragEnterEvent(QDragEnterEvent* event) {
  if (!droppedLocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragEnterEvent(event);
}

void CFolioView::dragMoveEvent(QDragMoveEvent* event) {
  if (!droppedLocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragMoveEvent(event);
}

void CFolioView::dropEvent(QDropEvent* event) {
  const QStringList paths = droppedLocalFiles(event->mimeData());
  if (paths.isEmpty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit filesDropped(paths);
}

bool CFolioView::surelyFits(qint64 addedUnits) const {
  const TextEncoding encoding = document_->encoding();
  const qint64 units = document()->characterCount() + addedUnits;
  return preambleBytes(encoding) + units * maxBytesPerUnit(encoding) <= document_->textLimit();
}

qint64 CFolioView::encodedBytes(QString text) const {
  static const QRegularExpression kBreaks(QStringLiteral("\r\n|[\r\n\u2029]"));
  text.replace(kBreaks, lineBreakText(document_->typedBreak()).toString());
  const TextEncoding encoding = document_->encoding();
  return encodeDocument(text, encoding).size() - preambleBytes(encoding);
}

QString CFolioView::fittingPart(const QString& inserted) const {
  if (surelyFits(inserted.size())) return inserted;
  // Near the limit the bytes are counted. A replaced selection frees at least
  // its bytes with one-byte line ends, so the count never lets the text pass
  // the limit.
  QString selection = textCursor().selectedText();
  selection.replace(QChar::ParagraphSeparator, u'\n');
  const TextEncoding encoding = document_->encoding();
  const qint64 used = document_->rawText().size() -
                      (encodeDocument(selection, encoding).size() - preambleBytes(encoding));
  const qint64 room = document_->textLimit() - used;
  qsizetype low = 0;
  qsizetype high = inserted.size();
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (encodedBytes(inserted.left(middle)) <= room) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  // Half a character or half a CR LF is no part to insert.
  if (low > 0 && low < inserted.size() &&
      (inserted[low - 1].isHighSurrogate() ||
       (inserted[low - 1] == u'\r' && inserted[low] == u'\n'))) {
    --low;
  }
  return inserted.left(low);
}

}  // namespace folio
