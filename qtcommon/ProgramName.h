#pragma once

#include <QString>

namespace folio {

// The program's name: the caption of every message box, the last part of the
// window's caption and the application part of the settings' location. It
// lives with the message boxes, below the window program, because the
// wizard's boxes carry it too.
inline const QString kAppName = QStringLiteral("Folio生成器");

}  // namespace folio
