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

// A slice at a time, into the text's own room: a novel of tens of megabytes
// is not held a second time whole in another string on its way in. A slice
// ends after a line feed, which no character of code page 936 has as its
// second byte, so the slices decode as the whole would.
QString fromCp936(std::string_view bytes) {
  constexpr std::size_t kSliceBytes = std::size_t(1) << 20;
  QString text;
  // Every byte gives one UTF-16 unit at most: a character of two bytes is
  // one unit, and so is the escape of a byte that is none.
  text.reserve(static_cast<qsizetype>(bytes.size()));
  while (!bytes.empty()) {
    const std::size_t lineFeed = bytes.find('\n', std::min(kSliceBytes, bytes.size()) - 1);
    const std::size_t end = lineFeed == std::string_view::npos ? bytes.size() : lineFeed + 1;
    const std::u16string units = Cp936ToUtf16(bytes.substr(0, end));
    text.append(reinterpret_cast<const QChar*>(units.data()), static_cast<qsizetype>(units.size()));
    bytes.remove_prefix(end);
  }
  return text;
}

}  // namespace folio
