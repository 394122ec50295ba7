#pragma once

#include <string_view>

namespace folio {

// Whether valid UTF-8 reads plainly as text someone wrote, rather than as
// other bytes that happen to form UTF-8. GBK is such bytes often: "茅台" in
// GBK (C3 A9 CC A8) is valid UTF-8 for "é" and a combining ogonek, and so are
// hundreds of common two-character words, each read as two letters of
// unrelated scripts, a combining mark, a phonetic sign.
//
// Plain text holds no character that text does not stand on by itself (C1
// controls, combining marks and phonetic modifiers, Hebrew and Arabic points,
// private use, characters past the planes of emoji and CJK), no word that
// joins letters of two scripts, and something that shows it is text: a
// Chinese, Japanese or Korean character, punctuation or a symbol beyond
// Latin-1, an emoji, or a word of at least three letters with one beyond
// ASCII ("café", "Привет"). A text may be cut anywhere within a character's
// bytes at its end.
bool IsPlainlyText(std::string_view utf8);

}  // namespace folio
