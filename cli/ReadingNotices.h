#pragma once

#include "cli/InputText.h"
#include "engine/encoding/ReadingNotices.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// What folio-make tells about how it read the novel, besides the notices it
// shares with the window.

// How the user of folio-make chooses another encoding.
inline constexpr const char* kChooseEncoding =
    "请用 --encoding 指明它的编码：gbk、gb18030、big5、utf-8 或 utf-16。";

// Refuses a reading that the bytes only guessed (not a byte-order mark, not
// the form of UTF-8 or UTF-16, not the user) when more than 1 % of the
// novel's characters are bytes that are no character of it: the novel is then most
// likely in another encoding, and a book of "?" helps no one. The message
// names the encoding and how to choose another.
Status CheckReading(const InputText& text);

}  // namespace folio::cli
