#pragma once

#include <string_view>

namespace folio {

// Characters that Unicode shows as emoji by default (Emoji_Presentation):
// drawn from a colour face before any face that has them in black and
// white. Code page 936 holds none of them.
bool IsEmojiPresentation(char32_t character);

// Whether a cluster asks for emoji by what it holds: the emoji variation
// selector, a zero-width joiner, a keycap, a skin tone, a flag's regional
// indicators or a subdivision flag's tags.
bool IsEmojiSequence(std::u32string_view cluster);

}  // namespace folio
