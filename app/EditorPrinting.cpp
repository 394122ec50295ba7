#include "app/EditorPrinting.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>

#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "wizard/MessageBoxes.h"

namespace folio {

EditorPrinting::EditorPrinting(CFolioDoc* document, QWidget* window)
    : QObject(window), document_(document), window_(window), printer_(QPrinter::HighResolution) {}

bool EditorPrinting::PrintTo(QPrinter& printer) const {
  printer.setDocName(document_->Title());
  // Qt's text printing says nothing when the printer refuses to start; the
  // printer's state does.
  document_->View()->Print(&printer);
  if (printer.printerState() != QPrinter::Error) return true;
  const QString where =
      printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
  ShowMessage(window_, QStringLiteral("Printing on %1 failed; nothing was printed.").arg(where));
  return false;
}

void EditorPrinting::Print() {
  QPrintDialog dialog(&printer_, window_);
  if (dialog.exec() == QDialog::Accepted) PrintTo(printer_);
}

bool EditorPrinting::PrintDirect(const QString& printerName) {
  const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                  : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    ShowMessage(window_, printerName.isEmpty()
                             ? QStringLiteral("No default printer is set up; nothing was printed.")
                             : QStringLiteral("There is no printer named %1; nothing was printed.")
                                   .arg(printerName));
    return false;
  }
  printer_.setPrinterName(info.printerName());
  return PrintTo(printer_);
}

void EditorPrinting::Preview() {
  QPrintPreviewDialog dialog(&printer_, window_);
  auto* preview = dialog.findChild<QPrintPreviewWidget*>();
  if (preview && previewPages_ == 2) preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PrintTo(*printer); });
  dialog.exec();
  if (preview) {
    previewPages_ = preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
  }
}

void EditorPrinting::Setup() {
  QPageSetupDialog dialog(&printer_, window_);
  dialog.exec();
}

}  // namespace folio
