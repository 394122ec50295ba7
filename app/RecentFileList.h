#pragma once

#include <QObject>
#include <QStringList>

class QSettings;

namespace folio {

// The four files opened or saved last, newest first, as the File menu lists
// them and the settings keep them between starts.
class RecentFileList : public QObject {
  Q_OBJECT

 public:
  explicit RecentFileList(QObject* parent = nullptr);

  const QStringList& paths() const { return paths_; }
  void add(const QString& path);
  void remove(const QString& path);

  // Group "Recent File List", keys "File1" to "File4".
  void read(QSettings& settings);
  void write(QSettings& settings) const;

 signals:
  void changed(const QStringList& paths);

 private:
  QStringList paths_;
};

// How a recent file is named in the menu: the whole path when it is short,
// otherwise the path's end after "/...", or the file's name alone.
QString menuName(const QString& path, int maxChars = 30);

// The menu's names of all the recent files, each shortened as the others
// are: at most as many of its last folders as every one of them can keep.
QStringList menuNames(const QStringList& paths, int maxChars = 30);

}  // namespace folio
