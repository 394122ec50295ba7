#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <optional>

namespace folio {

// The user's mimeapps.list, where the desktop keeps each file type's default
// application, belongs to the user and to every program that sets a
// default: only the one line this program owns may change, and every other
// byte stays as it was (line ends, comments, other groups, bytes that are
// not UTF-8). Both functions give nothing when the list is to stay as it is.

// `list` with the line "mimeType=desktopEntry" at the head of its
// [Default Applications] group, which is added at the end when missing. A
// type that already has a default, the user's or ours, keeps it; only a
// default naming one of `earlierEntries`, the names the program's entry had
// in earlier versions, is turned into `desktopEntry`, in place.
std::optional<QByteArray> withDefaultApplication(const QByteArray& list, const QByteArray& mimeType,
                                                 const QByteArray& desktopEntry,
                                                 const QByteArrayList& earlierEntries = {});

// `list` without the line that makes one of `desktopEntries` the default of
// `mimeType`; a group that this leaves empty goes with it. Another
// application chosen for the type stays.
std::optional<QByteArray> withoutDefaultApplication(const QByteArray& list,
                                                    const QByteArray& mimeType,
                                                    const QByteArrayList& desktopEntries);

}  // namespace folio
