/*
 * Keeps the novel's text in one QTextDocument and moves it between the file's bytes and the
 * editor. A read goes through readDocument, then setRawText, then setPathName or a title only, and
 * last clears the modified flag. A save goes through rawText and settleUnmappable, then
 * writeDocumentFile. The encoding, mark and typed break found by the read are kept in members, so
 * the text is written back the way it came.
 */
#include "app/CFolioDoc.h"

#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QRegularExpression>
#include <QTextDocument>

#include "app/AppInfo.h"
#include "app/DocumentCodec.h"
#include "app/DocumentFile.h"
#include "app/FileChooser.h"
#include "app/PipeWaitDialog.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

// The name a save proposes for a text without a file: its title, up to the
// first character that no file name holds. A run's progress title such as
// "正在整理文本:3 / 10 ." would otherwise be taken for a folder and the
// name " 10 .".
QString fileNameFromTitle(const QString& title) {
  static const QRegularExpression kNotInAName(QStringLiteral("[:/\\\\]"));
  // With none of ':', '/' or '\' in the title, end is -1 and left() keeps the whole title, so
  // "Untitled" is proposed as it is.
  const qsizetype end = title.indexOf(kNotInAName);
  return title.left(end).trimmed();
}

}  // namespace

CFolioDoc::CFolioDoc(QWidget* window)
    : QObject(window), window_(window), text_(new QTextDocument(this)), textLimit_(kTextLimit) {
  // The layout a plain-text editor needs to show the text.
  text_->setDocumentLayout(new QPlainTextDocumentLayout(text_));
}

void CFolioDoc::setTitle(const QString& title) {
  title_ = title;
  emit titleChanged(title_);
}

void CFolioDoc::setRawText(QByteArray bytes) {
  DecodedDocument decoded = decodeDocument(bytes);
  bytes = QByteArray();
  encoding_ = decoded.encoding;
  markBeforeOtherText_ = decoded.markBeforeOtherText;
  readingNotice_ = folio::readingNotice(decoded);
  // The break returned here is what rawText gives to lines typed in the editor.
  typedBreak_ = setEditorText(*text_, std::move(decoded.text), LineBreak::kCrLf);
  emit textReplaced();
}

QByteArray CFolioDoc::rawText(std::size_t* unmappable) const {
  const QByteArray text = encodeDocument(editorText(*text_, typedBreak_), encoding_, unmappable);
  if (!markBeforeOtherText_) return text;
  // The mark is written back only when the file read had one before its text.
  return QByteArray(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size())) + text;
}

void CFolioDoc::clearText() {
  encoding_ = TextEncoding::kCp936;
  markBeforeOtherText_ = false;
  readingNotice_.clear();
  typedBreak_ = setEditorText(*text_, QString(), LineBreak::kCrLf);
  emit textReplaced();
}

// The flag lives in the QTextDocument, so editing in the view sets it without the document being
// told.
bool CFolioDoc::isModified() const { return text_->isModified(); }

void CFolioDoc::setModifiedFlag(bool modified) { text_->setModified(modified); }

bool CFolioDoc::onNewDocument() {
  clearText();
  pathName_.clear();
  setTitle(kUntitled);
  setModifiedFlag(false);
  return true;
}

bool CFolioDoc::onOpenDocument(const QString& path) {
  PipeWaitDialog waiting(window_, path);
  // Each chunk read from a pipe asks the waiting dialog whether to go on; the dialog is closed
  // when this method returns.
  const std::optional<QString> error =
      readDocument(path, [&waiting](qint64 bytesSoFar) { return waiting.keepWaiting(bytesSoFar); });
  if (error) {
    showMessage(window_, *error);
  } else if (!readingNotice_.isEmpty()) {
    showMessage(window_, readingNotice_);
  }
  return !error;
}

std::optional<QString> CFolioDoc::readDocument(const QString& path, const PipeWait& wait) {
  DocumentFileContent content = readDocumentFile(path, textLimit_, wait);
  if (!content.error.isEmpty()) {
    // The path is dropped from the recent files, which listen to this signal.
    emit fileFailed(path);
    return content.error;
  }
  setRawText(std::move(content.bytes));
  if (content.fromPipe) {
    // A pipe is no file to save to, nor one to open again from the recent
    // files: the text keeps the pipe's name but no path, so Save asks for one.
    pathName_.clear();
    setTitle(QFileInfo(path).fileName());
  } else {
    setPathName(path);
  }
  // Cleared last, after setRawText and setTitle, because replacing the text marks the document
  // modified.
  setModifiedFlag(false);
  return std::nullopt;
}

bool CFolioDoc::onSaveDocument(const QString& path) {
  std::size_t unmappable = 0;
  QByteArray bytes = rawText(&unmappable);
  if (unmappable > 0) {
    if (!settleUnmappable(unmappable)) return false;
    // Encoded again: the answer may have switched the encoding to UTF-8, and "No" keeps the old
    // encoding, so the characters it cannot hold become '?'.
    bytes = rawText();
  }
  // A failed write leaves pathName_, the title and the modified flag as they were.
  if (const auto error = writeDocumentFile(path, bytes)) {
    showMessage(window_, *error);
    return false;
  }
  setPathName(path);
  setModifiedFlag(false);
  return true;
}

bool CFolioDoc::doFileSave() {
  return pathName_.isEmpty() ? doSaveAs() : onSaveDocument(pathName_);
}

bool CFolioDoc::doSaveAs() {
  // A text without a file proposes its title, cut at the first character a file name cannot hold.
  const QString proposed = pathName_.isEmpty() ? fileNameFromTitle(title_) : pathName_;
  const QString path = chooseFileToSave(window_, proposed);
  return !path.isEmpty() && onSaveDocument(path);
}

bool CFolioDoc::saveModified() {
  if (!isModified()) return true;
  const QString name = pathName_.isEmpty() ? title_ : QFileInfo(pathName_).fileName();
  switch (askYesNoCancel(window_, QStringLiteral("Save changes to %1?").arg(name))) {
    case QMessageBox::Yes:
      return doFileSave();
    case QMessageBox::No:
      return true;
    // Cancel, or a box closed without an answer, stops whatever asked to save.
    default:
      return false;
  }
}

void CFolioDoc::setPathName(const QString& path) {
  // Made absolute so that the recent files hold one entry per file, however the path was given.
  pathName_ = QFileInfo(path).absoluteFilePath();
  setTitle(QFileInfo(path).fileName());
  emit fileUsed(pathName_);
}

bool CFolioDoc::settleUnmappable(std::size_t unmappable) {
  const QString encodingName = encoding() == TextEncoding::kCp936
                                   ? QStringLiteral("GBK（代码页 936）")
                                   : QString::fromLatin1(EncodingName(encoding()));
  const QString question = QStringLiteral(
                               "文中有 %1 个字符无法以 %2 保存，照原样保存会变成“?”。\n"
                               "改用 UTF-8 保存吗？（选“否”则照原样保存）")
                               .arg(unmappable)
                               .arg(encodingName);
  switch (askYesNoCancel(window_, question)) {
    case QMessageBox::Yes:
      encoding_ = TextEncoding::kUtf8;
      return true;
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

}  // namespace folio
