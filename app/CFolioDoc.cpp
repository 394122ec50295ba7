#include "app/CFolioDoc.h"

#include <QFileInfo>

#include "app/AppInfo.h"
#include "app/CFolioView.h"
#include "app/DocumentFile.h"
#include "app/FileChooser.h"
#include "app/PipeWaitDialog.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

CFolioDoc::CFolioDoc(CFolioView* view, QObject* parent) : QObject(parent), view_(view) {
  view_->AttachDocument(this);
  connect(view_->document(), &QTextDocument::modificationChanged, this,
          &CFolioDoc::ModifiedChanged);
}

void CFolioDoc::SetTitle(const QString& title) {
  title_ = title;
  emit TitleChanged(title_);
}

TextEncoding CFolioDoc::Encoding() const { return view_->Encoding(); }

bool CFolioDoc::IsModified() const { return view_->document()->isModified(); }

void CFolioDoc::SetModifiedFlag(bool modified) { view_->document()->setModified(modified); }

bool CFolioDoc::OnNewDocument() {
  view_->ClearText();
  pathName_.clear();
  SetTitle(kUntitled);
  SetModifiedFlag(false);
  return true;
}

bool CFolioDoc::OnOpenDocument(const QString& path) {
  PipeWaitDialog waiting(MessageParent(), path);
  const std::optional<QString> error =
      ReadDocument(path, [&waiting](qint64 bytesSoFar) { return waiting.KeepWaiting(bytesSoFar); });
  if (error) ShowMessage(MessageParent(), *error);
  return !error;
}

std::optional<QString> CFolioDoc::ReadDocument(const QString& path, const PipeWait& wait) {
  const DocumentFileContent content = ReadDocumentFile(path, view_->TextLimit(), wait);
  if (!content.error.isEmpty()) {
    emit FileFailed(path);
    return content.error;
  }
  view_->SetRawText(content.bytes);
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
  QByteArray bytes = view_->RawText(&unmappable);
  if (unmappable > 0) {
    if (!SettleUnmappable(unmappable)) return false;
    bytes = view_->RawText();
  }
  if (const auto error = WriteDocumentFile(path, bytes)) {
    ShowMessage(MessageParent(), *error);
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
  const QString proposed = pathName_.isEmpty() ? title_ : pathName_;
  const QString path = ChooseFileToSave(MessageParent(), proposed);
  return !path.isEmpty() && OnSaveDocument(path);
}

bool CFolioDoc::SaveModified() {
  if (!IsModified()) return true;
  const QString name = pathName_.isEmpty() ? title_ : QFileInfo(pathName_).fileName();
  switch (AskYesNoCancel(MessageParent(), QStringLiteral("Save changes to %1?").arg(name))) {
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

QWidget* CFolioDoc::MessageParent() const { return view_->window(); }

bool CFolioDoc::SettleUnmappable(std::size_t unmappable) {
  const QString encoding = Encoding() == TextEncoding::kCp936
                               ? QStringLiteral("GBK（代码页 936）")
                               : QString::fromLatin1(EncodingName(Encoding()));
  const QString question = QStringLiteral(
                               "文中有 %1 个字符无法以 %2 保存，照原样保存会变成“?”。\n"
                               "改用 UTF-8 保存吗？（选“否”则照原样保存）")
                               .arg(unmappable)
                               .arg(encoding);
  switch (AskYesNoCancel(MessageParent(), question)) {
    case QMessageBox::Yes:
      view_->SetEncoding(TextEncoding::kUtf8);
      return true;
    case QMessageBox::No:
      return true;
    default:
      return false;
  }
}

}  // namespace folio
