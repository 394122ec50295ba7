#include "app/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <limits>

#include "app/CommandIds.h"

namespace folio {

namespace {

const QString kGroup = QStringLiteral("Recent File List");

QString key(int i) { return QStringLiteral("File%1").arg(i + 1); }

}  // namespace

RecentFileList::RecentFileList(QObject* parent) : QObject(parent) {}

void RecentFileList::add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  paths_.removeAll(absolute);
  paths_.prepend(absolute);
  while (paths_.size() > kRecentFileCount) paths_.removeLast();
  emit changed(paths_);
}

void RecentFileList::remove(const QString& path) {
  if (paths_.removeAll(QFileInfo(path).absoluteFilePath()) > 0) emit changed(paths_);
}

void RecentFileList::read(QSettings& settings) {
  paths_.clear();
  settings.beginGroup(kGroup);
  for (int i = 0; i < kRecentFileCount; ++i) {
    const QString path = settings.value(key(i)).toString();
    if (!path.isEmpty() && !paths_.contains(path)) paths_ << path;
  }
  settings.endGroup();
  emit changed(paths_);
}

void RecentFileList::write(QSettings& settings) const {
  settings.beginGroup(kGroup);
  for (int i = 0; i < kRecentFileCount; ++i) {
    if (i < paths_.size()) {
      settings.setValue(key(i), paths_.at(i));
    } else {
      settings.remove(key(i));
    }
  }
  settings.endGroup();
}

namespace {

const QString kElided = QStringLiteral("/...");

// A path in the menu, its folders after kElided but the last `kept` of
// them; in full when it has no more than those.
QString withLastFolders(const QString& path, qsizetype kept) {
  const QStringList folders = QFileInfo(path).absolutePath().split(u'/', Qt::SkipEmptyParts);
  if (folders.size() <= kept) return QDir::toNativeSeparators(path);
  QString shown = kElided;
  for (const QString& folder : folders.mid(folders.size() - kept)) shown += u'/' + folder;
  return shown + u'/' + QFileInfo(path).fileName();
}

// The most folders a path keeps in `maxChars`: any number when it fits whole, -1
// when not even its file's name after kElided does.
qsizetype foldersThatFit(const QString& path, int maxChars) {
  const qsizetype all = QFileInfo(path).absolutePath().split(u'/', Qt::SkipEmptyParts).size();
  if (withLastFolders(path, all).size() <= maxChars) return std::numeric_limits<qsizetype>::max();
  for (qsizetype kept = all - 1; kept >= 0; --kept) {
    if (withLastFolders(path, kept).size() <= maxChars) return kept;
  }
  return -1;
}

}  // namespace

QStringList menuNames(const QStringList& paths, int maxChars) {
  // Every entry keeps as many of its last folders as the longest one can:
  // entries of one folder are named alike, not one shortened and the next whole.
  qsizetype kept = std::numeric_limits<qsizetype>::max();
  for (const QString& path : paths) {
    if (const qsizetype fits = foldersThatFit(path, maxChars); fits >= 0)
      kept = std::min(kept, fits);
  }
  QStringList names;
  for (const QString& path : paths) {
    names << (foldersThatFit(path, maxChars) < 0 ? QFileInfo(path).fileName()
                                                 : withLastFolders(path, kept));
  }
  return names;
}

QString menuName(const QString& path, int maxChars) { return menuNames({path}, maxChars).front(); }

}  // namespace folio
