#include "app/FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/AppInfo.h"

namespace folio {

namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

QString WithDocumentSuffix(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + u'.' + kDocumentSuffix;
}

}  // namespace

QString ChooseFileToOpen(QWidget* parent) {
  if (Hook()) return Hook()(FileDialogKind::Open, QString());
  return QFileDialog::getOpenFileName(parent, QString(), QString(), kDocumentFilters);
}

QString ChooseFileToSave(QWidget* parent, const QString& proposedName) {
  if (Hook()) return WithDocumentSuffix(Hook()(FileDialogKind::Save, proposedName));
  QFileDialog dialog(parent, QString(), proposedName, kDocumentFilters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(kDocumentSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return WithDocumentSuffix(dialog.selectedFiles().front());
}

void SetFileDialogHookForTests(FileDialogHook hook) { Hook() = std::move(hook); }

}  // namespace folio
