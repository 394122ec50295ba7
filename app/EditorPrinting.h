#pragma once

#include <QObject>
#include <QPrinter>
#include <optional>

class QWidget;

namespace folio {

class CFolioView;

// Printing the text the editor shows: wrapped at the page's width, as many
// lines on a page as fit, under the document's title. Holds the printer
// that print setup chooses, and how many pages the preview shows side by
// side.
class EditorPrinting : public QObject {
  Q_OBJECT

 public:
  EditorPrinting(const CFolioView* view, QWidget* window);

  QPrinter& printer() { return printer_; }

  // 1 or 2, or 0 while no preview has been shown and none was remembered.
  int previewPages() const { return previewPages_; }
  void setPreviewPages(int pages) { previewPages_ = pages; }

  // Without a dialog, on `printerName` or, when it is empty, on the default
  // printer. Gives why nothing was printed (no such printer, or the printer
  // failed) without showing it: the command line that asks for this has no
  // one to answer a message box.
  std::optional<QString> printDirect(const QString& printerName);

  // The text on `printer` as it is set up. Tells the user and gives false
  // when the printer fails.
  bool printTo(QPrinter& printer) const;

 public slots:
  void print();
  // Always the whole text, whatever pages the last print was asked for.
  void preview();
  void setup();

 private:
  // The text on `printer`; false when the printer refused to start.
  bool render(QPrinter& printer) const;

  const CFolioView* view_;
  QWidget* window_;
  QPrinter printer_;
  int previewPages_ = 0;
};

}  // namespace folio
