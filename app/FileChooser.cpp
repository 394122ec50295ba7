/*
 * Offers the open and save dialogs for document files, or, once a test has installed a hook, asks
 * the hook instead and shows no dialog. Both ways, a chosen save name without an extension gets
 * the document suffix.
 */
#include "app/FileChooser.h"

#include <QFileDialog>
#include <QFileInfo>

#include "app/AppInfo.h"

namespace folio {

namespace {

FileDialogHook& installedHook() {
  static FileDialogHook hook;
  return hook;
}

// An empty path, a cancel, stays empty; "notes" gets a dot and the suffix, while "notes.txt" keeps
// its own.
QString withDocumentSuffix(const QString& path) {
  if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + u'.' + kDocumentSuffix;
}

}  // namespace

QString chooseFileToOpen(QWidget* parent) {
  if (installedHook()) return installedHook()(FileDialogKind::kOpen, QString());
  return QFileDialog::getOpenFileName(parent, QString(), QString(), kDocumentFilters);
}

QString chooseFileToSave(QWidget* parent, const QString& proposedName) {
  if (installedHook())
    return withDocumentSuffix(installedHook()(FileDialogKind::kSave, proposedName));
  QFileDialog dialog(parent, QString(), proposedName, kDocumentFilters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(kDocumentSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return withDocumentSuffix(dialog.selectedFiles().front());
}

void setFileDialogHookForTests(FileDialogHook hook) { installedHook() = std::move(hook); }

}  // namespace folio
