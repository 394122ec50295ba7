#include "app/CFolioView.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>

#include "app/AppInfo.h"
#include "app/CFolioDoc.h"
#include "app/DisplayLineSource.h"
#include "app/DocumentCodec.h"
#include "app/DroppedFiles.h"
#include "app/WebLinks.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/MakeBookWizard.h"
#include "wizard/RunInWindow.h"

namespace folio {

namespace {

// Display lines enough for the first page of any picture step 3 allows.
constexpr std::int32_t kPreviewLines = 2000;

bool IsLineEndKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

bool IsTypedText(const QKeyEvent& event) {
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString text = event.text();
  if (IsLineEndKey(event)) return true;
  return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

}  // namespace

CFolioView::CFolioView(QWidget* parent)
    : QPlainTextEdit(parent), startFolder_(QDir::currentPath()), textLimit_(kTextLimit) {
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CFolioView::SetRawText(const QByteArray& bytes) {
  const DecodedDocument decoded = DecodeDocument(bytes);
  encoding_ = decoded.encoding;
  typedBreak_ = SetEditorText(*document(), decoded.text, LineBreak::CrLf);
  moveCursor(QTextCursor::Start);
}

QByteArray CFolioView::RawText(std::size_t* unmappable) const {
  return EncodeDocument(EditorText(*document(), typedBreak_), encoding_, unmappable);
}

void CFolioView::ClearText() {
  encoding_ = TextEncoding::kCp936;
  typedBreak_ = SetEditorText(*document(), QString(), LineBreak::CrLf);
}

std::unique_ptr<DisplayLineSource> CFolioView::MakeLineSource() const {
  return std::make_unique<DisplayLineSource>(*this);
}

void CFolioView::Print(QPrinter* printer) const { QPlainTextEdit::print(printer); }

void CFolioView::OnMakeBook() {
  const auto previewLines = std::make_shared<DisplayLineSource>(*this, kPreviewLines);
  if (!HoldsWholeText(*previewLines)) return;
  if (!RunMakeBookWizard(window(), settings_, previewLines)) return;
  // Opened where the run starts. The wizard has already refused a face that
  // no installed font can draw; should it fail now all the same, the run's
  // pages tell why.
  const Result<Font> font = MakeFont(settings_.fontSpec, settings_.fontFile);
  const std::unique_ptr<DisplayLineSource> lines = MakeLineSource();
  if (!HoldsWholeText(*lines)) return;
  auto* frame = qobject_cast<QMainWindow*>(window());
  const RunWindow runWindow{this,
                            [this](const QString& title) {
                              if (document_) document_->SetTitle(title);
                            },
                            frame ? frame->statusBar() : nullptr};
  RunBookInWindow(runWindow, *lines, settings_, font);
}

bool CFolioView::HoldsWholeText(const DisplayLineSource& lines) const {
  const std::optional<DisplayLineSource::Gap> gap = lines.FirstGap();
  if (!gap) return true;
  ShowMessage(window(), QStringLiteral("编辑器无法把从第 %1 个字起的一段文字（共 %2 "
                                       "个字）排成行，做成的书籍会缺少这段文字，因此没有"
                                       "制作。请在这段文字中加入换行后再试。")
                            .arg(gap->position + 1)
                            .arg(gap->length));
  return false;
}

void CFolioView::OnWebLink(int commandId) { OpenWithDesktop(WebLinkUrl(commandId)); }

void CFolioView::OnHelp() { OpenWithDesktop(HelpFileUrl(startFolder_)); }

void CFolioView::keyPressEvent(QKeyEvent* event) {
  if (IsTypedText(*event) && !isReadOnly()) {
    const QString typed = event->text().isEmpty() ? QStringLiteral("\n") : event->text();
    if (FittingPart(typed).size() < typed.size()) {
      QApplication::beep();
      event->accept();
      return;
    }
  }
  if (IsLineEndKey(*event) && IsTypedText(*event) && !isReadOnly()) {
    // Typed here rather than by Qt, which would give the new block the format
    // of the one it splits: a piece of a long line would stay joined and the
    // break would be lost. Shift+Enter ends the line too, where Qt would
    // insert U+2028, a break inside the line that no text file holds.
    InsertTypedText(QStringLiteral("\n"));
    event->accept();
    return;
  }
  StepOverJoin(*event);
  QPlainTextEdit::keyPressEvent(event);
}

void CFolioView::StepOverJoin(const QKeyEvent& event) {
  const bool backspace = event.key() == Qt::Key_Backspace;
  const bool forwardDelete = event.key() == Qt::Key_Delete;
  if (!(backspace || forwardDelete) || event.modifiers() != Qt::NoModifier) return;
  // Where the pieces of a long line join there is no break to delete: the
  // key deletes the character on the other side, as in an unbroken line.
  QTextCursor cursor = textCursor();
  if (cursor.hasSelection()) return;
  while (backspace && cursor.atBlockStart() && JoinsPreviousBlock(cursor.block())) {
    cursor.movePosition(QTextCursor::PreviousCharacter);
  }
  while (forwardDelete && cursor.atBlockEnd() && JoinsPreviousBlock(cursor.block().next())) {
    cursor.movePosition(QTextCursor::NextCharacter);
  }
  setTextCursor(cursor);
}

void CFolioView::InsertTypedText(const QString& text) {
  QTextCursor cursor = textCursor();
  InsertEditorText(cursor, text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void CFolioView::inputMethodEvent(QInputMethodEvent* event) {
  const QString fitting = FittingPart(event->commitString());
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
  const QString fitting = FittingPart(text);
  if (fitting.size() < text.size()) QApplication::beep();
  if (fitting.isEmpty()) return;
  InsertTypedText(fitting);
}

QMimeData* CFolioView::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(SelectedEditorText(textCursor()));
  return data;
}

void CFolioView::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedLocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragEnterEvent(event);
}

void CFolioView::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedLocalFiles(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
    return;
  }
  QPlainTextEdit::dragMoveEvent(event);
}

void CFolioView::dropEvent(QDropEvent* event) {
  const QStringList paths = DroppedLocalFiles(event->mimeData());
  if (paths.isEmpty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit FilesDropped(paths);
}

bool CFolioView::SurelyFits(qint64 addedUnits) const {
  const qint64 units = document()->characterCount() + addedUnits;
  return PreambleBytes(encoding_) + units * MaxBytesPerUnit(encoding_) <= textLimit_;
}

qint64 CFolioView::EncodedBytes(QString text) const {
  static const QRegularExpression kBreaks(QStringLiteral("\r\n|[\r\n\u2029]"));
  text.replace(kBreaks, LineBreakText(typedBreak_).toString());
  return EncodeDocument(text, encoding_).size() - PreambleBytes(encoding_);
}

QString CFolioView::FittingPart(const QString& inserted) const {
  if (SurelyFits(inserted.size())) return inserted;
  // Near the limit the bytes are counted. A replaced selection frees at least
  // its bytes with one-byte line ends, so the count never lets the text pass
  // the limit.
  QString selection = textCursor().selectedText();
  selection.replace(QChar::ParagraphSeparator, u'\n');
  const qint64 used =
      RawText().size() - (EncodeDocument(selection, encoding_).size() - PreambleBytes(encoding_));
  const qint64 room = textLimit_ - used;
  qsizetype low = 0;
  qsizetype high = inserted.size();
  while (low < high) {
    const qsizetype middle = (low + high + 1) / 2;
    if (EncodedBytes(inserted.left(middle)) <= room) {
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
