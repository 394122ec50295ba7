#include "qtcommon/SystemReasonText.h"

#include <QFileDevice>

#include "engine/disk/SystemReason.h"

namespace folio {

namespace {

// Above every errno the system has; the numbers past its last one all read
// "Unknown error N", which no message of Qt's is.
constexpr int kErrorNumbers = 256;

}  // namespace

QString systemReason(int error) { return QString::fromStdString(SystemReason(error)); }

QString fileErrorReason(const QFileDevice& file) {
  const QString text = file.errorString();
  for (int error = 1; error < kErrorNumbers; ++error) {
    if (qt_error_string(error) == text) return systemReason(error);
  }
  return text;
}

}  // namespace folio
