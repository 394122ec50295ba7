#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

namespace folio {

// Shown when a pipe keeps the window waiting for its text (a command still
// at work behind "folio <(command)", or one that never ends): after a moment
// it says what is being waited for and how much has come, and 取消 gives the
// read up. The program never hangs unseen, not even before its window shows.
class PipeWaitDialog {
 public:
  PipeWaitDialog(QWidget* parent, const QString& pipeName);
  ~PipeWaitDialog();
  PipeWaitDialog(const PipeWaitDialog&) = delete;
  PipeWaitDialog& operator=(const PipeWaitDialog&) = delete;

  // A PipeWait for readDocumentFile: false once the user has given up.
  bool keepWaiting(qint64 bytesSoFar);

 private:
  QWidget* parent_;
  QString pipeName_;
  QElapsedTimer waited_;
  QPointer<QProgressDialog> dialog_;
};

}  // namespace folio
