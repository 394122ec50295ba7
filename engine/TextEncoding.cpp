#include "engine/TextEncoding.h"

#include "engine/Utf8.h"

namespace folio {

namespace {

enum class Utf8Kind { Invalid, Ascii, MultiByte };

Utf8Kind ReadAsUtf8(std::string_view bytes) {
  bool multiByte = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (!ReadUtf8(bytes, pos)) return Utf8Kind::Invalid;
    multiByte = true;
  }
  return multiByte ? Utf8Kind::MultiByte : Utf8Kind::Ascii;
}

}  // namespace

// A byte-order mark before bytes that are not UTF-8 does not make them
// UTF-8: read as such they would turn into replacement characters and be
// lost on the next save, while code page 936 keeps every byte.
TextEncoding DetectEncoding(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) {
    return ReadAsUtf8(bytes.substr(kUtf8Bom.size())) == Utf8Kind::Invalid
               ? TextEncoding::Cp936
               : TextEncoding::Utf8WithBom;
  }
  return ReadAsUtf8(bytes) == Utf8Kind::MultiByte ? TextEncoding::Utf8 : TextEncoding::Cp936;
}

}  // namespace folio
