#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/InputText.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// What folio-make tells about how it read the novel.

// Refuses a reading that the bytes only guessed (not a byte-order mark, not
// the form of UTF-8 or UTF-16, not the user) when more than 1 % of the
// novel's characters cannot be held in code page 936: the novel is then most
// likely in another encoding, and a book of "?" helps no one. The message
// names the encoding and how to choose another.
Status CheckReading(const InputText& text);

// A UTF-8 byte-order mark before text in another encoding: said always, the
// file is damaged.
std::optional<std::string> MixedFileNotice(const InputText& text);

// "按 Big5 编码读取小说。" when the bytes chose the encoding and someone
// watches (`watched`). Said always, with why and what to do, when the choice
// was uncertain: a text of less than a page (`pageBytes`) has little to tell
// it by, or another encoding reads the same bytes as well. Nothing when
// there was nothing to choose: a byte-order mark, or nothing but ASCII.
std::optional<std::string> GuessNotice(const InputText& text, std::size_t pageBytes, bool watched);

// How many NUL bytes the book leaves out, when any.
std::optional<std::string> NulNotice(const InputText& text);

// How many characters became "?", and why, when any did: bytes that were no
// character of the encoding, and characters GBK lacks, counted among all
// and shown by the first few.
std::optional<std::string> ReplacementNotice(const InputText& text);

}  // namespace folio::cli
