#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace folio {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Reads the character at `pos` and advances `pos` past it; gives nothing and
// leaves `pos` alone when the bytes there are not a whole valid character.
std::optional<char32_t> ReadUtf8(std::string_view text, std::size_t& pos);

// Appends `codePoint` in UTF-8. Surrogates are written in their three-byte
// form, which is how escaped bytes travel in UTF-8 (see Cp936Codec.h).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace folio
