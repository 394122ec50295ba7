#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/encoding/ReadingFacts.h"

namespace folio {

// What the window and folio-make tell about how a novel's bytes were read,
// in the same words.

// A UTF-8 byte-order mark before text in another encoding: said always, the
// file is damaged.
std::optional<std::string> MixedFileNotice(const ReadingFacts& reading);

// "按 Big5 编码读取小说。" when the bytes chose the encoding and someone
// watches (`watched`). Said always, with why, when the choice was uncertain:
// a text of less than a page (`shortText`) has little to tell it by, or
// another encoding reads the same bytes as well; then `remedy` says how to
// choose another encoding. Nothing when there was nothing to choose: a
// byte-order mark, or nothing but ASCII.
std::optional<std::string> GuessNotice(const ReadingFacts& reading, bool shortText, bool watched,
                                       std::string_view remedy);

// How many NUL bytes the book leaves out, when any.
std::optional<std::string> NulNotice(const ReadingFacts& reading);

// How many characters became "?", and why, when any did: bytes that were no
// character of the encoding, and characters GBK lacks, counted among all
// and shown by the first few.
std::optional<std::string> ReplacementNotice(const ReadingFacts& reading);

// "（共 N 个字符，占 x%）": `part` among the characters read.
std::string ShareOfCharacters(std::size_t part, const ReadingFacts& reading);

}  // namespace folio
