#pragma once

#include <QList>
#include <QString>

class QLineEdit;
class QWidget;

namespace folio {

// Widths taken from the texts the controls hold, in their own font and
// style, so that no text is cut in any language or typeface.

// The width a one-line field needs to show `widest` whole, with its frame
// and margins.
int widthForText(const QLineEdit* edit, const QString& widest);

// Each of `controls` at least as wide as the widest of them needs, so that
// a row of buttons reads as one.
void giveSameWidth(const QList<QWidget*>& controls);

}  // namespace folio
