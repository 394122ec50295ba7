#pragma once

#include <cstdint>
#include <string_view>

namespace folio {

// What a cell of the book text (two bytes of code page 936 at an even
// offset) may not do at the edge of a row, after W3C's Requirements for
// Chinese Text Layout (clreq), §3.1.7 "Line Start/End Prohibition Rules":
// stops and pauses, closing brackets and quotes, the interpunct and the
// wave dash do not begin a line; opening brackets and quotes do not end
// one; the two-em dash —— and the ellipsis …… are not split (§3.1.5 and
// §3.2.4, each made of two cells). A cell of half-width characters follows
// the same rules by its ASCII punctuation: , . ? ! : ; ) ] begin no row as
// its first character, ( [ end none as its last.
enum class RowEdge : std::uint8_t {
  kAny,        // may stand at either edge
  kNotFirst,   // may not begin a row
  kNotLast,    // may not end a row
  kHalfOfTwo,  // one half of —— or ……: not the second half of a pair at a row's start
};

// The rule for the cell made of `lead` and `trail`.
RowEdge RowEdgeOf(char lead, char trail);

// Whether the cell shows nothing: two half-width spaces or the full-width
// space.
inline bool IsBlankCell(char lead, char trail) {
  return (lead == ' ' && trail == ' ') || (lead == '\xA1' && trail == '\xA1');
}

}  // namespace folio
