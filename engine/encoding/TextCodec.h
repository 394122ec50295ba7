#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/encoding/TextEncoding.h"

namespace folio {

// Moves a file's text between the bytes of any TextEncoding and Unicode.
// Code page 936 and GB18030 go through their own codecs, which keep every
// byte; Big5, UTF-8 and UTF-16 through iconv.

struct DecodedText {
  std::u16string text;
  std::size_t invalid = 0;  // sequences that were no character of the encoding
};

// The text of `bytes`, read past the encoding's byte-order mark when they
// start with it. Each sequence that is no character of the encoding (none in
// code page 936 and GB18030, whose stray bytes become escapes) becomes
// U+FFFD and is counted.
DecodedText DecodeText(std::string_view bytes, TextEncoding encoding);

// `text` in `encoding`, after the encoding's byte-order mark. Characters the
// encoding lacks become "?"; their number is added to *unmappable when it is
// given.
std::string EncodeText(std::u16string_view text, TextEncoding encoding,
                       std::size_t* unmappable = nullptr);

}  // namespace folio
