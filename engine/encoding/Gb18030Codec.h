#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace folio {

// GB18030 as this system reads it: code page 936, each of whose bytes means
// what it means there, and the four-byte sequences that GB18030 adds for the
// characters code page 936 lacks (byte 1 and 3 in 0x81..0xFE, byte 2 and 4
// digits). So code page 936 bytes come through unchanged, the euro sign at
// 0x80 and the user-defined areas included.
//
// Like Cp936Codec, the round trip keeps every byte: a four-byte sequence is
// taken as its character only when writing that character gives the same
// four bytes (it is not one that code page 936 has in two); otherwise its
// bytes travel as code page 936 escapes.

// Whether `bytes` hold at least one four-byte sequence at a character start.
bool HoldsFourByteSequences(std::string_view bytes);

std::u16string Gb18030ToUtf16(std::string_view bytes);

// Characters that code page 936 has are written as there, the others in four
// bytes; a lone surrogate, which no encoding holds, becomes "?" and is
// counted in *unmappable when it is given.
std::string Utf16ToGb18030(std::u16string_view text, std::size_t* unmappable = nullptr);

}  // namespace folio
