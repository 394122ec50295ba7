#pragma once

#include "engine/font/Font.h"
#include "engine/settings/BookSettings.h"

namespace folio::cli {

// Tells on standard error what the settings will do that the user may not
// expect: a face name this machine does not know drawn in another face, and
// characters the picture's edge cuts. Told once, however many books follow.
void TellSettingsNotices(const BookSettings& settings, const Font& font);

}  // namespace folio::cli
