#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"

namespace folio {

// The two steps every line goes through before it joins the book text.

// Empty when one of the settings' deletion rules matches the line (the first
// match wins), otherwise the line unchanged (a view of it). An empty line
// stays empty.
std::string_view FilterLine(std::string_view line, const BookSettings& settings);

// Drops bytes 0x00..0x0D and pads single-byte runs with spaces so that every
// double-byte character of valid text starts at an even offset and the result
// has an even length: the line as whole two-byte character cells.
std::string AlignToCells(std::string_view line);

// AlignToCells(line) appended to `out`, with no copy of the line between.
void AppendCells(std::string& out, std::string_view line);

// Whether `cells` (whole cells) show nothing: half-width spaces and the
// full-width space, which many novels put on lines of their own.
bool ShowsNothing(std::string_view cells);

// Where `needle` first occurs in `line`, searching character by character in
// code page 936 (a match starts only at a character boundary), byte for byte
// and case-sensitive, over the whole of both strings (a zero byte is a byte
// like any other). npos when there is no match.
std::size_t FindAtCharacterBoundary(std::string_view line, std::string_view needle);

}  // namespace folio
