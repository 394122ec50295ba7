/*
 * Builds the modal about box: the program icon spanning the two text rows, the version and purpose
 * lines beside it, and a default "确定" button that accepts the dialog.
 */
#include "app/CAboutDlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/AppInfo.h"

namespace folio {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("100"));
  setWindowTitle(QStringLiteral("关于 ") + kAppName);
  setModal(true);

  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/folio.svg")).pixmap(32, 32));
  auto* version = new QLabel(kVersionText, this);
  auto* purpose = new QLabel(QStringLiteral("把小说的文字做成可在手机上翻看的图片书籍"), this);
  auto* ok = new QPushButton(QStringLiteral("确定"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version, 0, 1);
  layout->addWidget(purpose, 1, 1);
  layout->addWidget(ok, 0, 2, Qt::AlignTop);
  layout->setHorizontalSpacing(16);
  // A fixed size fits the box to its labels, and the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace folio
