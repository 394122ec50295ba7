#include "qtcommon/Cp936Text.h"

#include "engine/text/Cp936Codec.h"

namespace folio {

std::string toCp936(QStringView text, std::size_t* unmappable) {
  return Utf16ToCp936(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                          static_cast<std::size_t>(text.size())),
                      unmappable);
}

QString fromCp936(std::string_view bytes) {
  const std::u16string text = Cp936ToUtf16(bytes);
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace folio
