#pragma once

#include <optional>
#include <string>

#include "cli/InputText.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// What folio-make tells about how it read the novel.

// Refuses a reading that the bytes chose (not the user) when more than 1 %
// of the novel's characters cannot be held in code page 936: the novel is
// then most likely in another encoding, and a book of "?" helps no one. The
// message names the encoding and how to choose another.
Status CheckReading(const InputText& text);

// "按 Big5 编码读取小说。" when the bytes chose the encoding.
std::optional<std::string> GuessNotice(const InputText& text);

// How many characters became "?", and why, when any did.
std::optional<std::string> ReplacementNotice(const InputText& text);

}  // namespace folio::cli
