#include "wizard/BookStep.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/run/FileSystem.h"
#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/ControlWidths.h"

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
  if (QFileInfo(startFolder).isDir()) dialog.setDirectory(startFolder);
  dialog.selectFile(FromCp936(kDefaultBookName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

BookStep::BookStep()
    : WizardStep(QStringLiteral("第一步——设置路径"), QStringLiteral("MS Shell Dlg")),
      bookName(kDefaultBookName),
      bookPath(ToCp936(QDir::currentPath()) + '/' + std::string(kBooksFolderName)),
      bookFolder(bookPath + '/' + bookName) {
  // Made in the order in which Tab goes through them.
  nameEdit_ = withId(AddEdit(this), 1000);
  pathEdit_ = withId(AddEdit(this), 1001);
  auto* nameLabel = new QLabel(QStringLiteral("书名"), this);
  auto* pathLabel = new QLabel(QStringLiteral("路径"), this);
  QPushButton* choose = AddButton(QStringLiteral("设置"), 1003);
  QPushButton* next = AddButton(QStringLiteral("下一步"), 1004);
  QPushButton* cancel = AddButton(QStringLiteral("取消"), 1005);
  connect(choose, &QPushButton::clicked, this, &BookStep::OnChooseFolder);
  connect(next, &QPushButton::clicked, this, &BookStep::OnNext);
  connect(cancel, &QPushButton::clicked, this, [this] { Leave(false, false, false); });

  // About as wide as the fields always were: 20 characters of a name, 38 of
  // a path.
  nameEdit_->setFixedWidth(widthForText(nameEdit_, QString(20, u'书')));
  pathEdit_->setMinimumWidth(widthForText(pathEdit_, QString(38, u'书')));
  giveSameWidth({next, cancel});
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(next);
  buttons->addWidget(cancel);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(nameLabel, 0, 0);
  grid->addWidget(nameEdit_, 0, 1, Qt::AlignLeft);
  grid->addWidget(pathLabel, 1, 0);
  grid->addWidget(pathEdit_, 1, 1);
  grid->addWidget(choose, 1, 2);
  grid->addLayout(buttons, 2, 1);
}

void BookStep::ExchangeData(DataExchange& exchange) {
  exchange.Text(nameEdit_, bookName, kMaxBookNameBytes);
  exchange.Text(pathEdit_, bookPath, kMaxBookPathBytes);
}

void BookStep::OnChooseFolder() {
  const QString chosen = ChooseBookFile(this, pathEdit_->text());
  // A cancelled chooser leaves the name and path as they were.
  if (chosen.isEmpty()) return;
  ReadControls();
  const QFileInfo file(chosen);
  bookName = ToCp936(file.fileName());
  bookPath = ToCp936(file.absolutePath() + u'/');
  ShowFields();
}

void BookStep::OnNext() {
  if (!ReadControls()) return;
  bookFolder = bookPath + '/' + bookName;
  if (!CreateBookFolders()) return;
  Leave(true, true, false);
}

bool BookStep::CreateBookFolders() {
  for (const std::string& folder : {bookPath, bookFolder}) {
    if (const Status made = LocalFileSystem().CreateFolder(folder); !made) {
      ShowWarning(this, QString::fromStdString(made.GetError().message));
      pathEdit_->setFocus();
      return false;
    }
  }
  return true;
}

}  // namespace folio
