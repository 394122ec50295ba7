/*
 * Widget that shows the book's first page or the reason none can be drawn. showPage gets a font
 * face (rebuilt only when the font spec or file changes), draws the page over the shared lines,
 * copies the raster into page_ and stores the cut-off hint. showProblem clears the page, so page_
 * is null exactly when problem_ is the thing to show. paintEvent draws either a frame with the
 * problem centred in it, or the hint text at the bottom and the page centred above it, scaled down
 * only when it does not fit.
 */
#include "wizard/PagePreview.h"

#include <QPainter>
#include <QStringList>

#include "engine/draw/FirstPage.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/CutCells.h"
#include "engine/text/TextLineSource.h"

namespace folio {

namespace {

constexpr int kHintMargin = 3;
constexpr int kHintFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

// Each cut-off hint goes on its own line, in the order CutCellsHints returns them.
QString joinedHints(const BookSettings& settings) {
  QStringList hints;
  for (const std::string& hint : CutCellsHints(settings)) hints << QString::fromStdString(hint);
  return hints.join(u'\n');
}

QImage toImage(const Raster& raster) {
  // A raster's pixels are blue, green, red and an unused byte: on this
  // little-endian machine exactly what RGB32 holds.
  const QImage view(reinterpret_cast<const uchar*>(raster.Row(0)), raster.Width(), raster.Height(),
                    qsizetype(raster.RowBytes()), QImage::Format_RGB32);
  // The view only borrows the raster's memory; the copy lets page_ outlive the raster.
  return view.copy();
}

}  // namespace

PagePreview::PagePreview(std::shared_ptr<const LineSource> lines, QWidget* parent)
    : QWidget(parent),
      lines_(lines ? std::move(lines) : std::make_shared<TextLineSource>(std::string())),
      font_(Error{}) {}

QSize PagePreview::sizeHint() const {
  const BookSettings defaults = DefaultBookSettings();
  const int padding = 2 * fontMetrics().height();
  return {defaults.imageWidth + padding, defaults.imageHeight + padding};
}

Result<const FontFace*> PagePreview::faceFor(const BookSettings& settings) {
  // A failed font is cached as well, so the same spec and file report the same error without a
  // retry.
  if (!fontDescription_ || *fontDescription_ != settings.fontSpec ||
      fontFile_ != settings.fontFile) {
    font_ = MakeFont(settings.fontSpec, settings.fontFile);
    fontDescription_ = settings.fontSpec;
    fontFile_ = settings.fontFile;
  }
  if (!font_) return font_.GetError();
  return font_->Face();
}

void PagePreview::showPage(const BookSettings& settings) {
  const Result<const FontFace*> face = faceFor(settings);
  Result<Raster> raster =
      face ? DrawFirstPage(*lines_, settings, **face) : Result<Raster>(face.GetError());
  if (!raster) {
    showProblem(QString::fromStdString(raster.GetError().message));
    return;
  }
  page_ = toImage(*raster);
  problem_.clear();
  hint_ = joinedHints(settings);
  update();
}

void PagePreview::showProblem(const QString& problem) {
  page_ = QImage();
  problem_ = problem;
  hint_.clear();
  update();
}

QRect PagePreview::hintBox(const QRect& box) const {
  // With no hint, a zero-height box at the bottom edge, so the page keeps the whole height.
  if (hint_.isEmpty()) return QRect(box.bottomLeft(), QSize(box.width(), 0));
  const int height = fontMetrics()
                         .boundingRect(QRect(0, 0, box.width(), box.height()), kHintFlags, hint_)
                         .height();
  return QRect(box.left(), box.bottom() - height, box.width(), height);
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // One pixel off the right and bottom, so a rectangle drawn with a 1-pixel pen stays inside the
  // widget.
  const QRect box = rect().adjusted(0, 0, -1, -1);
  if (page_.isNull()) {
    painter.drawRect(box);
    painter.drawText(box.adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, problem_);
    return;
  }
  const QRect hintArea = hintBox(box);
  if (!hint_.isEmpty()) painter.drawText(hintArea, kHintFlags, hint_);
  const QRect pageBox =
      box.adjusted(0, 0, 0, hint_.isEmpty() ? 0 : -(hintArea.height() + kHintMargin));
  // Pixel for pixel when it fits, as the phone shows it; otherwise smaller.
  QSize size = page_.size();
  // One pixel is kept for the frame drawn just outside the image: a 600×800 page in a 301×401 box
  // becomes 300×400.
  if (size.width() > pageBox.width() - 1 || size.height() > pageBox.height() - 1) {
    size.scale(pageBox.size() - QSize(1, 1), Qt::KeepAspectRatio);
  }
  const QRect target(pageBox.center() - QPoint(size.width() / 2, size.height() / 2), size);
  // Smoothing only when the image is scaled; at 1:1 the pixels are drawn exactly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, size != page_.size());
  painter.drawImage(target, page_);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(target.adjusted(-1, -1, 0, 0));
}

}  // namespace folio
