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
// The program's desktop ID names its entry, its icon and its AppStream data
// alike, and the window, so that the desktop finds the entry from it.
inline constexpr char kDocumentMimeType[] = "application/x-wqx-fol";
inline constexpr char kDesktopId[] = "org.folio.Folio";
inline constexpr char kDesktopEntryName[] = "org.folio.Folio.desktop";
// What versions before the desktop ID wrote into users' homes.
inline constexpr char kEarlierDesktopEntryName[] = "folio.desktop";

// Whether the program at `programPath` is installed, and so comes with its
// own desktop entry and file type: then nothing needs to be written into the
// user's home at start. See the definition for how it is told.
bool isInstalledProgram(const QString& programPath);

// Makes the desktop know the program and its document type: a desktop entry
// that starts `programPath` with a file, the "*.fol" MIME type ("Folio.fol"),
// their icons, and the program as the type's default application unless the
// user already has one. What an earlier version registered under its old
// name is taken over: its entry and icon go, and its default becomes the new
// entry's. Files already up to date are left alone. Gives what could not be
// written; the program goes on without it.
QStringList registerWithDesktop(const XdgFolders& folders, const QString& programPath);

// Removes what registerWithDesktop wrote, and what earlier versions wrote
// (a default application chosen by the user for the type stays). Gives what
// could not be removed.
QStringList unregisterFromDesktop(const XdgFolders& folders);

}  // namespace folio
