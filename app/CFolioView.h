#pragma once

#include <QPlainTextEdit>
#include <memory>

#include "app/DisplayLineSource.h"
#include "app/EditorText.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/LineSource.h"
#include "engine/text/TextEncoding.h"

class QPrinter;

namespace folio {

class CFolioDoc;

// The editor: a plain-text editor that wraps every line at the window's
// width. It holds the document's text and knows how it is stored: in which
// encoding and with which line ends, and how many bytes it may grow to.
class CFolioView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CFolioView(QWidget* parent = nullptr);

  // The document whose text the view holds; a book-making run shows its
  // progress in the document's title.
  CFolioDoc* GetDocument() const { return document_; }
  void AttachDocument(CFolioDoc* document) { document_ = document; }

  // The folder the program was in when the view was made; the help file is
  // looked for there.
  const QString& startFolder() const { return startFolder_; }

  // The document's file content: reading it replaces the text (and its undo
  // history); the text is written back in the encoding and with the line ends
  // it was read with.
  void SetRawText(const QByteArray& bytes);
  QByteArray RawText(std::size_t* unmappable = nullptr) const;
  // An empty text, as a new document in code page 936 with CR LF line ends.
  void ClearText();

  TextEncoding Encoding() const { return encoding_; }
  void SetEncoding(TextEncoding encoding) { encoding_ = encoding; }

  // The most bytes, counted in the document's encoding, that typing and
  // pasting may make the text.
  qint64 TextLimit() const { return textLimit_; }
  void SetTextLimit(qint64 bytes) { textLimit_ = bytes; }

  // What the last make-book command set; a run reads it.
  const BookSettings& Settings() const { return settings_; }

  // The display lines as they are now, for a book-making run.
  std::unique_ptr<DisplayLineSource> MakeLineSource() const;

  void Print(QPrinter* printer) const;

 public slots:
  // The make-book command: the wizard, then the run with what it set.
  void OnMakeBook();
  void OnWebLink(int commandId);
  void OnHelp();

 signals:
  // Local files dropped on the editor, to be opened one after the other.
  void FilesDropped(const QStringList& paths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The longest start of `inserted` that fits under the text limit when it
  // replaces the selection.
  QString FittingPart(const QString& inserted) const;
  bool SurelyFits(qint64 addedUnits) const;
  // Replaces the selection with text typed or pasted, long lines in pieces.
  void InsertTypedText(const QString& text);
  // Moves the cursor past the join of two pieces of a long line that
  // Backspace or Delete would otherwise delete in place of a character.
  void StepOverJoin(const QKeyEvent& event);
  // Whether `lines` hold every character of the text; if not, says so and
  // that no book is made.
  bool HoldsWholeText(const DisplayLineSource& lines) const;
  qint64 EncodedBytes(QString text) const;

  CFolioDoc* document_ = nullptr;
  QString startFolder_;
  TextEncoding encoding_ = TextEncoding::kCp936;
  LineBreak typedBreak_ = LineBreak::CrLf;
  qint64 textLimit_;
  BookSettings settings_;
};

}  // namespace folio
