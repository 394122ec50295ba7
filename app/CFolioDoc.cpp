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
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

// The name a save proposes for a text without a file: its title, up to the
// first character that no file name holds. A run's progress title such as
// "正在整理文本:3 / 10 ." would otherwise be taken for a folder and the
// name " 10 .".
QString FileNameFromTitle(const QString& title) {
  static const QRegularExpression kNotInAName(QStringLiteral("[:/\\\\]"));
  const qsizetype end = title.indexOf(kNotInAName);
  return title.left(end).trimmed();
}

}  // namespace

CFolioDoc::CFolioDoc(QWidget* window)
    : QObject(window), window_(window), text_(new QTextDocument(this)), textLimit_(kTextLimit) {
  // The layout a plain-text editor needs to show the text.
  text_->setDocumentLayout(new QPlainTextDocumentLayout(text_));
}

void CFolioDoc::SetTitle(const QString& title) {
  title_ = title;
  emit TitleChanged(title_);
}

void CFolioDoc::SetRawText(const QByteArray& bytes) {
  const DecodedDocument decoded = DecodeDocument(bytes);
  encoding_ = decoded.encoding;
  typedBreak_ = SetEditorText(*text_, decoded.text, LineBreak::CrLf);
  emit textReplaced();
}

QByteArray CFolioDoc::RawText(std::size_t* unmappable) const {
  return EncodeDocument(EditorText(*text_, typedBreak_), encoding_, unmappable);
}

void CFolioDoc::ClearText() {
  encoding_ = TextEncoding::kCp936;
  typedBreak_ = SetEditorText(*text_, QString(), LineBreak::CrLf);
  emit textReplaced();
}

bool CFolioDoc::IsModified() const { return text_->isModified(); }

void CFolioDoc::SetModifiedFlag(bool modified) { text_->setModified(modified); }

bool CFolioDoc::OnNewDocument() {
  ClearText();
  pathName_.clear();
  SetTitle(kUntitled);
  SetModifiedFlag(false);
  return true;
}

bool CFolioDoc::OnOpenDocument(const QString& path) {
  PipeWaitDialog waiting(window_, path);
  const std::optional<QString> error =
      ReadDocument(path, [&waiting](qint64 bytesSoFar) { return waiting.KeepWaiting(bytesSoFar); });
  if (error) ShowMessage(window_, *error);
  return !error;
}

std::optional<QString> CFolioDoc::ReadDocument(const QString& path, const PipeWait& wait) {
  const DocumentFileContent content = ReadDocumentFile(path, textLimit_, wait);
  if (!content.error.isEmpty()) {
    emit FileFailed(path);
    return content.error;
  }
  SetRawText(content.bytes);
  if (content.fromPipe) {
    // A pipe is no file to save to, nor one to open again from the recent
    // files: the text keeps the pipe's name but no path, so Save asks for one.
    pathName_.clear();
    SetTitle(QFileInfo(path).fileName());
  } else {
    SetPathName(path);
  }
  SetModifiedFlag(false);
  return std::nullopt;
}

bool CFolioDoc::OnSaveDocument(const QString& path) {
  std::size_t unmappable = 0;
  QByteArray bytes = RawText(&unmappable);
  if (unmappable > 0) {
    if (!SettleUnmappable(unmappable)) return false;
    bytes = RawText();
  }
  if (const auto error = WriteDocumentFile(path, bytes)) {
    ShowMessage(window_, *error);
    return false;
  }
  SetPathName(path);
  SetModifiedFlag(false);
  return true;
}

bool CFolioDoc::DoFileSave() {
  return pathName_.isEmpty() ? DoSaveAs() : OnSaveDocument(pathName_);
}

bool CFolioDoc::DoSaveAs() {
  const QString proposed = pathName_.isEmpty() ? FileNameFromTitle(title_) : pathName_;
  const QString path = ChooseFileToSave(window_, proposed);
  return !path.isEmpty() && OnSaveDocument(path);
}

bool CFolioDoc::SaveModified() {
  if (!IsModified()) return true;
  const QString name = pathName_.isEmpty() ? title_ : QFileInfo(pathName_).fileName();
  switch (AskYesNoCancel(window_, QStringLiteral("Save changes to %1?").arg(name))) {
    case QMessageBox::Yes:
      return DoFileSave();
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

void CFolioDoc::SetPathName(const QString& path) {
  pathName_ = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
  emit FileUsed(pathName_);
}

bool CFolioDoc::SettleUnmappable(std::size_t unmappable) {
  const QString encoding = Encoding() == TextEncoding::kCp936
                               ? QStringLiteral("GBK（代码页 936）")
                               : QString::fromLatin1(EncodingName(Encoding()));
  const QString question = QStringLiteral(
                               "文中有 %1 个字符无法以 %2 保存，照原样保存会变成“?”。\n"
                               "改用 UTF-8 保存吗？（选“否”则照原样保存）")
                               .arg(unmappable)
                               .arg(encoding);
  switch (AskYesNoCancel(window_, question)) {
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
