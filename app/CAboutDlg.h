#pragma once

#include <QDialog>

namespace folio {

// The about box: the program's icon, name and version, closed by "确定".
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace folio
