#pragma once

#include <memory>

#include "engine/settings/BookSettings.h"
#include "engine/text/LineSource.h"

class QWidget;

namespace folio {

// The make-book command's three steps, from a fresh set of defaults each
// time. The answers go into `settings` as each step is left forward: the
// book folder after step 1, the rules after step 2, the picture settings
// after step 3. Going back shows the same steps again with what they held.
// True when the user pressed 开始制作; the run is then the caller's. A
// wizard left early keeps what was copied on the way.
//
// `previewLines`: the start of the text, for step 3's page preview;
// `wholeText`: all of it, for step 3's count of the book's pages.
bool runMakeBookWizard(QWidget* owner, BookSettings& settings,
                       std::shared_ptr<const LineSource> previewLines,
                       std::shared_ptr<const LineSource> wholeText = nullptr);

}  // namespace folio
