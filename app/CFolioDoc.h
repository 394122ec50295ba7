#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "app/DocumentFile.h"
#include "engine/text/TextEncoding.h"

namespace folio {

class CFolioView;

// The document: its text lives in the editor; the document knows the file it
// belongs to, its title (which a book-making run also uses to show its
// progress) and whether the text has changed since it was last loaded or
// saved. Every failure it meets is told to the user here.
class CFolioDoc : public QObject {
  Q_OBJECT

 public:
  explicit CFolioDoc(CFolioView* view, QObject* parent = nullptr);

  CFolioView* View() const { return view_; }

  const QString& Title() const { return title_; }
  void SetTitle(const QString& title);
  const QString& PathName() const { return pathName_; }
  TextEncoding Encoding() const;

  bool IsModified() const;
  void SetModifiedFlag(bool modified);

  // An empty, untitled text.
  bool OnNewDocument();
  // Reads the file into the editor. On failure the message is shown and the
  // document stays as it was.
  bool OnOpenDocument(const QString& path);
  // As OnOpenDocument, but gives the message instead of showing it: for
  // printing from the command line, where no one is there to answer a box.
  // A pipe that keeps the read waiting is waited for as `wait` says
  // (without it, until its writer ends).
  std::optional<QString> ReadDocument(const QString& path, const PipeWait& wait = {});
  // Writes the editor's text to `path`. On failure the message is shown, the
  // old file is untouched and the document stays modified.
  bool OnSaveDocument(const QString& path);

  // Save: to the document's file, or as a new file when it has none.
  bool DoFileSave();
  // Save as: asks for a name (proposing the title), then saves.
  bool DoSaveAs();
  // Before the text is replaced or the program ends: asks whether to save a
  // modified document. False when the user cancels or the save fails.
  bool SaveModified();

 signals:
  void TitleChanged(const QString& title);
  void ModifiedChanged(bool modified);
  // A file was opened or saved under this name: it goes to the recent files.
  void FileUsed(const QString& path);
  // A file could not be opened.
  void FileFailed(const QString& path);

 private:
  void SetPathName(const QString& path);
  QWidget* MessageParent() const;
  // Asks how to save characters that the document's encoding cannot hold. False when
  // the user cancels the save.
  bool SettleUnmappable(std::size_t unmappable);

  CFolioView* view_;
  QString title_;
  QString pathName_;
};

}  // namespace folio
