#pragma once

#include <string_view>

namespace folio {

enum class TextEncoding {
  Cp936,        // code page 936 (GBK), the default for anything that is not UTF-8
  Utf8,         // valid UTF-8 holding at least one multi-byte character
  Utf8WithBom,  // the UTF-8 byte-order mark, then valid UTF-8
};

// Tells how the bytes of an opened file are to be read. Plain ASCII, and any
// text that is not wholly valid UTF-8 (after its byte-order mark, if any), is
// code page 936.
TextEncoding DetectEncoding(std::string_view bytes);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace folio
