/*
 * Sizes controls from the text they hold, using the style's own metrics. widthForText measures the
 * text, adds margins and passes the result through the style's line-edit sizing, and giveSameWidth
 * raises each control's minimum width to the widest size hint among them.
 */
#include "wizard/ControlWidths.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace folio {

namespace {

// The room QLineEdit keeps on either side of its text, inside the frame.
constexpr int kLineEditTextMargin = 2;

}  // namespace

int widthForText(const QLineEdit* edit, const QString& widest) {
  QStyleOptionFrame option;
  option.initFrom(edit);
  // A frame width is given only when the edit draws a frame, because the style adds it around the
  // contents.
  option.lineWidth = edit->hasFrame()
                         ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
  const QMargins margins = edit->textMargins();
  const int text = edit->fontMetrics().horizontalAdvance(widest) + 2 * kLineEditTextMargin +
                   margins.left() + margins.right();
  // Only the width matters, so the height is taken from the edit's own size hint.
  const QSize contents(text, edit->sizeHint().height());
  return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, edit).width();
}

void giveSameWidth(const QList<QWidget*>& controls) {
  int widest = 0;
  for (const QWidget* control : controls) widest = std::max(widest, control->sizeHint().width());
  // Only the minimum width is set, so a layout may still make a control wider.
  for (QWidget* control : controls) control->setMinimumWidth(widest);
}

}  // namespace folio
