#include "engine/TextEncoding.h"

#include "engine/Utf8.h"

namespace folio {

TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) return TextEncoding::Utf8WithBom;
  bool multiByte = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!ReadUtf8(bytes, pos)) return TextEncoding::Cp936;
    multiByte = true;
  }
  return multiByte ? TextEncoding::Utf8 : TextEncoding::Cp936;
}

}  // namespace folio
