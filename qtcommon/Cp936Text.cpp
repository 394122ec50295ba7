#include "qtcommon/Cp936Text.h"

#include <algorithm>

#include "engine/encoding/Cp936Codec.h"
#include "engine/text/LineBytes.h"

namespace folio {

std::string toCp936(QStringView text, std::size_t* unmappable) {
  return Utf16ToCp936(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())),
                      unmappable);
}

std::string toLineBytes(QStringView text) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  const bool escaped = std::any_of(units.begin(), units.end(), [](char16_t unit) {
    return unit >= kFirstEscape && unit <= kLastEscape;
  });
  if (!escaped) return Utf16ToLineBytes(units);
  std::u16string replaced(units);
  ReplaceEscapes(replaced);
  return Utf16ToLineBytes(replaced);
}

QString fromLineBytes(std::string_view bytes) {
  const std::string utf8 = LineBytesToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString fromCp936(std::string_view bytes) {
  const std::u16string text = Cp936ToUtf16(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace folio
