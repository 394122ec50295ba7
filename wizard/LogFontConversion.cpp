/*
 * Converts a LogFont description to a QFont and back for the font chooser. Heights in the
 * description are in pixels, and sizes in QFont are in points. Going back, only the fields the
 * chooser sets are overwritten.
 */
#include "wizard/LogFontConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace folio {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;

}  // namespace

QFont toQFont(const LogFont& description) {
  QFont font(QString::fromStdString(description.lfFaceName));
  if (description.lfHeight != 0) {
    // The sign of lfHeight is dropped: -12 and 12 both become 12 / (96/72) = 9 points; 0 keeps
    // QFont's default size.
    font.setPointSizeF(std::abs(description.lfHeight) / kPixelsPerPoint);
  }
  font.setWeight(
      QFont::Weight(std::clamp(description.lfWeight == 0 ? 400 : description.lfWeight, 1, 1000)));
  font.setItalic(description.lfItalic != 0);
  font.setUnderline(description.lfUnderline != 0);
  font.setStrikeOut(description.lfStrikeOut != 0);
  return font;
}

LogFont fromQFont(const QFont& font, const LogFont& previous) {
  LogFont description = previous;
  const double pixels =
      font.pixelSize() > 0 ? double(font.pixelSize()) : font.pointSizeF() * kPixelsPerPoint;
  // Stored negative and at least 1 pixel, so 9 points gives -12 and a tiny size gives -1.
  description.lfHeight = -std::max(1, int(std::lround(pixels)));
  description.lfWidth = 0;
  description.lfWeight = font.weight();
  description.lfItalic = font.italic() ? 1 : 0;
  description.lfUnderline = font.underline() ? 1 : 0;
  description.lfStrikeOut = font.strikeOut() ? 1 : 0;
  description.lfCharSet = kGb2312CharSet;
  description.lfFaceName = FitFaceName(font.family().toStdString());
  return description;
}

}  // namespace folio
