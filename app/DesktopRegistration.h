#pragma once

#include <QString>
#include <QStringList>

namespace folio {

// Where the desktop looks for a user's applications and file types: the XDG
// base folders, which tests point at folders of their own.
struct XdgFolders {
  QString dataHome;    // $XDG_DATA_HOME, or ~/.local/share
  QString configHome;  // $XDG_CONFIG_HOME, or ~/.config

  static XdgFolders fromEnvironment();
};

// The MIME type of ".fol" documents and the desktop entry that opens them.
inline constexpr char kDocumentMimeType[] = "application/x-wqx-fol";
inline constexpr char kDesktopEntryName[] = "folio.desktop";

// Makes the desktop know the program and its document type: a desktop entry
// that starts `programPath` with a file, the "*.fol" MIME type ("Folio.fol"),
// their icons, and the program as the type's default application unless the
// user already has one. Files already up to date are left alone. Gives what
// could not be written; the program goes on without it.
QStringList registerWithDesktop(const XdgFolders& folders, const QString& programPath);

// Removes what registerWithDesktop wrote (a default application chosen by
// the user for the type stays). Gives what could not be removed.
QStringList unregisterFromDesktop(const XdgFolders& folders);

}  // namespace folio
