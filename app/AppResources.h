#pragma once

namespace folio {

// Makes the icons, the desktop entry and the MIME type built into the
// program readable under ":/". The library that holds them is static, so
// nothing would pull them in otherwise. Safe to call more than once.
void loadAppResources();

}  // namespace folio
