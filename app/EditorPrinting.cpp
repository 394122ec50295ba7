#include "app/EditorPrinting.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

// Sets a printer to print every page for as long as it lives, then gives it
// back the pages it was set to print: the print dialog offers them again.
class AllPages {
 public:
  explicit AllPages(QPrinter& printer)
      : printer_(printer),
        range_(printer.printRange()),
        from_(printer.fromPage()),
        to_(printer.toPage()) {
    printer_.setPrintRange(QPrinter::AllPages);
    printer_.setFromTo(0, 0);
  }
  ~AllPages() {
    printer_.setPrintRange(range_);
    printer_.setFromTo(from_, to_);
  }
  AllPages(const AllPages&) = delete;
  AllPages& operator=(const AllPages&) = delete;

 private:
  QPrinter& printer_;
  QPrinter::PrintRange range_;
  int from_;
  int to_;
};

}  // namespace

EditorPrinting::EditorPrinting(const CFolioView* view, QWidget* window)
    : QObject(window), view_(view), window_(window), printer_(QPrinter::HighResolution) {}

bool EditorPrinting::render(QPrinter& printer) const {
  printer.setDocName(view_->getDocument()->title());
  // Qt's text printing says nothing when the printer refuses to start; the
  // printer's state does.
  view_->print(&printer);
  return printer.printerState() != QPrinter::Error;
}

bool EditorPrinting::printTo(QPrinter& printer) const {
  if (render(printer)) return true;
  const QString where =
      printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  showMessage(window_, QStringLiteral("无法在 %1 上打印，什么也没有打印出来。").arg(where));
  return false;
}

void EditorPrinting::print() {
  QPrintDialog dialog(&printer_, window_);
  if (dialog.exec() == QDialog::Accepted) printTo(printer_);
}

std::optional<QString> EditorPrinting::printDirect(const QString& printerName) {
  const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    return printerName.isEmpty()
               ? QStringLiteral("这台电脑没有设置默认打印机。")
               : QStringLiteral("这台电脑没有名为“%1”的打印机。").arg(printerName);
  }
  printer_.setPrinterName(info.printerName());
  if (render(printer_)) return std::nullopt;
  return QStringLiteral("打印机“%1”没有接受打印任务。").arg(info.printerName());
}

void EditorPrinting::preview() {
  const AllPages allPages(printer_);
  // The dialog's caption names the printer's document as it finds it: named
  // now, it is the same the first time as after a print.
  printer_.setDocName(view_->getDocument()->title());
  QPrintPreviewDialog dialog(&printer_, window_);
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (preview && previewPages_ == 2) preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { printTo(*printer); });
  dialog.exec();
  if (preview) {
    previewPages_ = preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
  }
}

void EditorPrinting::setup() {
  QPageSetupDialog dialog(&printer_, window_);
  dialog.exec();
}

}  // namespace folio
