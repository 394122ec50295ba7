#pragma once

#include <QFont>

#include "engine/settings/LogFont.h"

namespace folio {

// The font chooser speaks points; a page's font is measured in the page's
// pixels. A point is taken as 96/72 pixels, as the chooser has always
// counted it, so 9 points is a 12-pixel character.

QFont toQFont(const LogFont& description);

// What the chooser chose, in place of `previous`: face, character height,
// weight, italic, underline and strike-out; the character set is GB2312 and
// the rest of `previous` stays.
LogFont fromQFont(const QFont& font, const LogFont& previous);

}  // namespace folio
