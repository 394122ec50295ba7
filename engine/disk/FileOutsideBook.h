#pragma once

#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"

namespace folio {

// Refuses a file the run reads (the novel, the font file) that the run
// itself would destroy: a page file it writes over (each page is renamed
// over whatever bears its name), the one-file book's archive, or with
// `clean` an earlier book's page that cleaning removes (see FindOldPages).
// `file` is the path as the user gave it (UTF-8), followed through links,
// and compared as the same file however it is reached; `what` names it in
// the message ("小说", "字体文件"). A file that is not there is no concern
// of this check.
Status CheckFileOutsideBook(const std::string& file, std::string_view what,
                            const BookSettings& settings, bool clean);

}  // namespace folio
