#pragma once

#include <QString>

#include "engine/settings/BookDefaults.h"
#include "qtcommon/ProgramName.h"

namespace folio {

// The organisation part of the settings' location. An odd name, but the
// settings already written under it must stay where they are found.
inline const QString kOrganization = QStringLiteral("应用程序向导生成的本地应用程序");

inline const QString kVersionText = QStringLiteral("Folio生成器 Version 4.0");

// The title of a document that has no file yet.
inline const QString kUntitled = QStringLiteral("Untitled");

// The editor takes no more than this many bytes of text, counted in the
// document's own encoding; a larger file is not opened.
inline constexpr qint64 kTextLimit = qint64(kMaxTextBytes);

inline const QString kDocumentSuffix = QStringLiteral("fol");
inline const QString kDocumentFilters = QStringLiteral("Folio Files (*.fol);;All Files (*.*)");

}  // namespace folio
