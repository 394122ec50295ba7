#pragma once

#include <QString>

class QFileDevice;

namespace folio {

// SystemReason for the window and the wizard.
QString systemReason(int error);

// Why `file`'s last open, read, write or commit failed, as SystemReason says
// it. Qt keeps only the system's text of the error, not its number, so the
// number is found back from the text; a text that is no system's error (one
// of Qt's own) is given as it is.
QString fileErrorReason(const QFileDevice& file);

}  // namespace folio
