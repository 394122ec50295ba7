/*
 * Asks for the book's name and the folder under which its own folder is made, proposing the
 * default name inside the books folder under the current working directory. The save-as chooser
 * fills both name and folder from one picked path. 下一步 reads the controls, builds bookFolder from
 * the freshly read values, makes the parent folder and then the book folder, and leaves the step
 * only when both exist.
 */
#include "wizard/CStep1.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/run/FileSystem.h"
#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

QLineEdit* AddEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(true);
  return edit;
}

// The save-as chooser the step has always used to pick a name and a folder
// at once: no extension added, one entry "图片书籍" in its type list, and a
// question before an existing file's name is taken.
QString ChooseBookFile(QWidget* parent, const QString& startFolder) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("图片书籍 (*)"));
  // Only a folder that exists becomes the starting directory; any other typed path leaves the
  // dialog on its own default.
  if (QFileInfo(startFolder).isDir()) dialog.setDirectory(startFolder);
  dialog.selectFile(FromCp936(kDefaultBookName));
  // A cancel or an empty selection gives an empty string, which the caller takes as no change.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

// bookFolder is built from the two proposed values, so it matches them even if 下一步 is never
// pressed.
CStep1::CStep1()
    : WizardStep(QStringLiteral("第一步——设置路径"), 342, 79, QStringLiteral("MS Shell Dlg")),
      bookName(kDefaultBookName),
      bookPath(ToCp936(QDir::currentPath()) + '/' + std::string(kBooksFolderName)),
      bookFolder(bookPath + '/' + bookName) {
  nameEdit_ = AddEdit(this);
  Place(nameEdit_, 1000, 39, 15, 147, 14);
  pathEdit_ = AddEdit(this);
  Place(pathEdit_, 1001, 38, 39, 269, 14);
  Place(new QLabel(QStringLiteral("书名"), this), 0, 17, 18, 17, 8);
  Place(new QLabel(QStringLiteral("路径"), this), 0, 18, 41, 17, 8);
  connect(AddButton(QStringLiteral("设置"), 1003, 311, 39, 24, 14), &QPushButton::clicked, this,
          &CStep1::OnChooseFolder);
  connect(AddButton(QStringLiteral("下一步"), 1004, 197, 59, 50, 14), &QPushButton::clicked, this,
          &CStep1::OnNext);
  connect(AddButton(QStringLiteral("取消"), 1005, 257, 59, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(false, false, false); });
}

void CStep1::ExchangeData(DataExchange& exchange) {
  exchange.Text(nameEdit_, bookName, kMaxBookNameBytes);
  exchange.Text(pathEdit_, bookPath, kMaxBookPathBytes);
}

void CStep1::OnChooseFolder() {
  const QString chosen = ChooseBookFile(this, pathEdit_->text());
  // A cancelled chooser leaves the name and path as they were.
  if (chosen.isEmpty()) return;
  // Reads the controls first so that nothing typed elsewhere is lost when the fields are shown
  // again; a refusal here does not stop the chooser's values being taken.
  ReadControls();
  const QFileInfo file(chosen);
  bookName = ToCp936(file.fileName());
  // The folder keeps a trailing slash: picking /home/u/书籍/新书 gives the name 新书 and the path
  // /home/u/书籍/.
  bookPath = ToCp936(file.absolutePath() + u'/');
  ShowFields();
}

void CStep1::OnNext() {
  // A refused field stops here; DataExchange has already warned and moved the focus.
  if (!ReadControls()) return;
  bookFolder = bookPath + '/' + bookName;
  // The step is left only after both folders exist.
  if (!CreateBookFolders()) return;
  Leave(true, true, false);
}

bool CStep1::CreateBookFolders() {
  // The parent comes first so that the book folder has somewhere to go; the first failure stops
  // the loop, and the book folder is not tried.
  for (const std::string& folder : {bookPath, bookFolder}) {
    if (const Status made = LocalFileSystem().CreateFolder(folder); !made) {
      ShowWarning(this, QString::fromStdString(made.GetError().message));
      // The focus goes to the path field whichever of the two folders failed.
      pathEdit_->setFocus();
      return false;
    }
  }
  return true;
}

}  // namespace folio
