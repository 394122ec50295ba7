#pragma once

#include <string>
#include <string_view>

namespace folio {

// What uchardet takes `sample` for, in its own upper-case names ("UTF-8",
// "GB18030", "BIG5", "UTF-16", "ASCII", "WINDOWS-1252", …), or "" when it
// cannot tell. Its guess is statistics: the caller checks that the bytes
// really are what it names.
std::string GuessCharset(std::string_view sample);

}  // namespace folio
