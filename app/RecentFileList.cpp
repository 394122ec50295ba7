#include "app/RecentFileList.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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

QString menuName(const QString& path, int maxChars) {
  const QString native = QDir::toNativeSeparators(path);
  if (native.size() <= maxChars) return native;
  const QString fileName = QFileInfo(path).fileName();
  const QString head = QStringLiteral("/...");
  if (head.size() + 1 + fileName.size() > maxChars) return fileName;
  QStringList folders = QFileInfo(path).absolutePath().split(u'/', Qt::SkipEmptyParts);
  QString tail = u'/' + fileName;
  while (!folders.isEmpty() && head.size() + folders.last().size() + 1 + tail.size() <= maxChars) {
    tail.prepend(u'/' + folders.takeLast());
  }
  return head + tail;
}

}  // namespace folio
