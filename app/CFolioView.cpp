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
  encoding_ = TextEncoding::Cp936;
  typedBreak_ = SetEditorText(*document(), QString(), LineBreak::CrLf);
}

std::unique_ptr<LineSource> CFolioView::MakeLineSource() const {
  return std::make_unique<DisplayLineSource>(*this);
}

void CFolioView::Print(QPrinter* printer) const { QPlainTextEdit::print(printer); }

void CFolioView::OnMakeBook() {
  const auto previewLines = std::make_shared<DisplayLineSource>(*this, kPreviewLines);
  if (!RunMakeBookWizard(window(), settings_, previewLines)) return;
  // A font that cannot be made leaves the last run's; the wizard has
  // already refused a face that no installed font can draw.
  if (Result<Font> font = MakeFont(settings_.fontSpec, settings_.fontFile)) {
    settings_.font = std::move(font.Value());
  }
  const std::unique_ptr<LineSource> lines = MakeLineSource();
  auto* frame = qobject_cast<QMainWindow*>(window());
  const RunWindow runWindow{this,
                            [this](const QString& title) {
                              if (document_) document_->SetTitle(title);
                            },
                            frame ? frame->statusBar() : nullptr};
  RunBookInWindow(runWindow, *lines, settings_);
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
  if (IsLineEndKey(*event) && (event->modifiers() & Qt::ShiftModifier)) {
    // Qt would insert U+2028, a break inside the line that no text file
    // holds; Shift+Enter ends the line like Enter.
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier,
                    event->text(), event->isAutoRepeat(), ushort(event->count()));
    QPlainTextEdit::keyPressEvent(&plain);
    event->setAccepted(plain.isAccepted());
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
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
  QMimeData plain;
  plain.setText(fitting);
  QPlainTextEdit::insertFromMimeData(&plain);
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
