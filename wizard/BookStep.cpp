#include "wizard/BookStep.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/disk/FileSystem.h"
#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/ControlWidths.h"

namespace folio {

namespace {

QLineEdit* addEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setFrame(true);
  return edit;
}

// The save-as chooser the step has always used to pick a name and a folder
// at once: no extension added, one entry "图片书籍" in its type list, and a
// question before an existing file's name is taken.
QString chooseBookFile(QWidget* parent, const QString& startFolder) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("图片书籍 (*)"));
  if (QFileInfo(startFolder).isDir()) dialog.setDirectory(startFolder);
  dialog.selectFile(QString::fromUtf8(kDefaultBookName.data(), qsizetype(kDefaultBookName.size())));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().front();
}

}  // namespace

BookStep::BookStep()
    : WizardStep(QStringLiteral("第一步——设置路径"), QStringLiteral("MS Shell Dlg")),
      bookName(kDefaultBookName),
      bookPath(QDir::currentPath().toStdString() + '/' + std::string(kBooksFolderName)),
      bookFolder(bookPath + '/' + bookName) {
  // Made in the order in which Tab goes through them.
  nameEdit_ = withId(addEdit(this), 1000);
  pathEdit_ = withId(addEdit(this), 1001);
  auto* nameLabel = new QLabel(QStringLiteral("书名"), this);
  auto* pathLabel = new QLabel(QStringLiteral("路径"), this);
  QPushButton* choose = addButton(QStringLiteral("设置"), 1003);
  QPushButton* next = addButton(QStringLiteral("下一步"), 1004);
  QPushButton* cancel = addButton(QStringLiteral("取消"), 1005);
  connect(choose, &QPushButton::clicked, this, &BookStep::onChooseFolder);
  connect(next, &QPushButton::clicked, this, &BookStep::onNext);
  connect(cancel, &QPushButton::clicked, this, [this] { leave(false, false, false); });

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

void BookStep::exchangeData(DataExchange& exchange) {
  exchange.text(nameEdit_, bookName, kMaxBookNameBytes);
  exchange.text(pathEdit_, bookPath, kMaxBookPathBytes);
}

void BookStep::onChooseFolder() {
  const QString chosen = chooseBookFile(this, pathEdit_->text());
  // A cancelled chooser leaves the name and path as they were.
  if (chosen.isEmpty()) return;
  readControls();
  const QFileInfo file(chosen);
  bookName = file.fileName().toStdString();
  bookPath = (file.absolutePath() + u'/').toStdString();
  showFields();
}

void BookStep::onNext() {
  if (!readControls()) return;
  bookFolder = bookPath + '/' + bookName;
  if (!createBookFolders()) return;
  leave(true, true, false);
}

bool BookStep::createBookFolders() {
  for (const std::string& folder : {bookPath, bookFolder}) {
    if (const Status made = LocalFileSystem().CreateFolder(folder); !made) {
      showWarning(this, QString::fromStdString(made.GetError().message));
      pathEdit_->setFocus();
      return false;
    }
  }
  return true;
}

}  // namespace folio
