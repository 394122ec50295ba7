#pragma once

#include <QMimeData>
#include <QStringList>
#include <QUrl>

namespace folio {

// The local files among what is dragged onto the window; dropping them opens
// them one after the other.
inline QStringList droppedLocalFiles(const QMimeData* data) {
  QStringList paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  return paths;
}

}  // namespace folio
