#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "app/DocumentFile.h"
#include "app/EditorText.h"
#include "engine/encoding/TextEncoding.h"

class QTextDocument;
class QWidget;

namespace folio {

// The document: the text with how it is stored (in which encoding, with
// which line ends, and how many bytes it may grow to), the file it belongs
// to, its title (which a book-making run also uses to show its progress) and
// whether the text has changed since it was last loaded or saved. Views show
// and edit its text; it knows none of them. Every failure it meets is told
// to the user here, over `window`.
class CFolioDoc : public QObject {
  Q_OBJECT

 public:
  explicit CFolioDoc(QWidget* window = nullptr);

  // The text, each line in a block and a long line in joined pieces
  // (EditorText), laid out for a plain-text editor.
  QTextDocument* textDocument() const { return text_; }

  const QString& title() const { return title_; }
  void setTitle(const QString& title);
  const QString& pathName() const { return pathName_; }

  TextEncoding encoding() const { return encoding_; }
  // What the newest text's bytes told besides the text (see readingNotice in
  // DocumentCodec.h); empty when nothing.
  const QString& readingNotice() const { return readingNotice_; }
  void setEncoding(TextEncoding encoding) { encoding_ = encoding; }
  // The break that lines typed in the editor end with in the file.
  LineBreak typedBreak() const { return typedBreak_; }

  // The most bytes, counted in the document's encoding, that the file may
  // have when it is opened and that typing and pasting may make the text.
  qint64 textLimit() const { return textLimit_; }
  void setTextLimit(qint64 bytes) { textLimit_ = bytes; }

  // The document's file content: reading it replaces the text (and its undo
  // history); the text is written back in the encoding and with the line ends
  // it was read with. The bytes are let go once read, so a caller that
  // hands them over does not hold the novel a third time.
  void setRawText(QByteArray bytes);
  QByteArray rawText(std::size_t* unmappable = nullptr) const;
  // An empty text, as a new document in code page 936 with CR LF line ends.
  void clearText();

  bool isModified() const;
  void setModifiedFlag(bool modified);

  // An empty, untitled text.
  bool onNewDocument();
  // Reads the file into the document. On failure the message is shown and
  // the document stays as it was.
  bool onOpenDocument(const QString& path);
  // As onOpenDocument, but gives the message instead of showing it: for
  // printing from the command line, where no one is there to answer a box.
  // A pipe that keeps the read waiting is waited for as `wait` says
  // (without it, until its writer ends).
  std::optional<QString> readDocument(const QString& path, const PipeWait& wait = {});
  // Writes the text to `path`. On failure the message is shown, the old file
  // is untouched and the document stays modified.
  bool onSaveDocument(const QString& path);

  // Save: to the document's file, or as a new file when it has none.
  bool doFileSave();
  // Save as: asks for a name (proposing the file's, or the title), then saves.
  bool doSaveAs();
  // Before the text is replaced or the program ends: asks whether to save a
  // modified document. False when the user cancels or the save fails.
  bool saveModified();

 signals:
  void titleChanged(const QString& title);
  // The whole text was replaced by a file's or by an empty one.
  void textReplaced();
  // A file was opened or saved under this name: it goes to the recent files.
  void fileUsed(const QString& path);
  // A file could not be opened.
  void fileFailed(const QString& path);

 private:
  void setPathName(const QString& path);
  // Asks how to save characters that the document's encoding cannot hold.
  // False when the user cancels the save.
  bool settleUnmappable(std::size_t unmappable);

  QWidget* window_;
  QTextDocument* text_;
  TextEncoding encoding_ = TextEncoding::kCp936;
  bool markBeforeOtherText_ = false;  // a UTF-8 mark before the text, kept for the save
  QString readingNotice_;             // what the newest file's bytes told, for the user
  LineBreak typedBreak_ = LineBreak::kCrLf;
  qint64 textLimit_;
  QString title_;
  QString pathName_;
};

}  // namespace folio
