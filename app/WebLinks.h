#pragma once

#include <QString>
#include <QUrl>

namespace folio {

// The web address that a link command (32782, 32786 to 32788) opens; empty
// for any other command.
QUrl WebLinkUrl(int commandId);

// Hands `url` to the desktop's default handler. Whether a browser or viewer
// starts is the desktop's business: the program reports nothing either way.
void OpenWithDesktop(const QUrl& url);

// The help file, looked for in `startFolder`: the folder the program was
// started in, not whatever folder a file dialog has moved to since.
QUrl HelpFileUrl(const QString& startFolder);

}  // namespace folio
