#pragma once

#include <optional>

namespace folio {

// The marks that look different in a vertical column, after the W3C's
// "Requirements for Chinese Text Layout" (§3.1.6 and Appendix: vertical
// forms) and GB/T 15834: brackets and book-title marks turn a quarter,
// quotation marks become corner brackets, dashes and ellipses run down the
// column, and the stops and pauses move to the top right of their cell.

// Whether the character takes a form of its own in a vertical column.
bool TakesVerticalForm(char32_t character);

// The character a vertical column sets in place of this one before any
// form is looked for: “ ” ‘ ’ are set as the corner brackets 「 」 『 』,
// which is how vertical Chinese quotes. Others stand for themselves.
char32_t VerticalStandIn(char32_t character);

// Unicode's vertical presentation form of a character (U+FE10–FE19,
// U+FE30–FE4F), for faces without vertical alternates; nothing when it
// has none.
std::optional<char32_t> VerticalPresentationForm(char32_t character);

// The stops and pauses 。，、．：；！？ (and their presentation forms): set in
// the top-right quarter of their cell, just below and beside the
// character they follow.
bool SitsInTopRight(char32_t character);

}  // namespace folio
