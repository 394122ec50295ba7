#pragma once

#include <QPlainTextEdit>
#include <memory>

#include "app/DisplayLineSource.h"

namespace folio {

class CFolioDoc;

// The editor: shows the document's text wrapped at the window's width and
// edits it. Typing and pasting stop at the document's text limit, a long
// line's pieces behave as one line, and dropped files are handed on.
class CFolioView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit CFolioView(CFolioDoc* document, QWidget* parent = nullptr);
  ~CFolioView() override;

  // The document whose text the view shows.
  CFolioDoc* getDocument() const { return document_; }

  // The display lines as they are now, for a book-making run.
  std::unique_ptr<DisplayLineSource> makeLineSource() const;

 signals:
  // Local files dropped on the editor, to be opened one after the other.
  void filesDropped(const QStringList& paths);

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
  QString fittingPart(const QString& inserted) const;
  bool surelyFits(qint64 addedUnits) const;
  // Replaces the selection with text typed or pasted, long lines in pieces.
  void insertTypedText(const QString& text);
  // Moves the cursor past the join of two pieces of a long line that
  // Backspace or Delete would otherwise delete in place of a character.
  void stepOverJoin(const QKeyEvent& event);
  qint64 encodedBytes(QString text) const;

  CFolioDoc* document_;
};

}  // namespace folio
