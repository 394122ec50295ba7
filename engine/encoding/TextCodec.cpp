#include "engine/encoding/TextCodec.h"

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Gb18030Codec.h"
#include "engine/encoding/Iconv.h"
#include "engine/encoding/Utf16.h"

namespace folio {

namespace {

constexpr std::string_view kReplacementUtf16Le = "\xFD\xFF";  // U+FFFD

// iconv's name for the encoding, which the byte-order mark does not change:
// the name users know, but Big5 as Windows has it (code page 950).
std::string IconvName(TextEncoding encoding) {
  return encoding == TextEncoding::kBig5 ? "CP950" : std::string(EncodingName(encoding));
}

bool IsUtf16(TextEncoding encoding) { return IconvName(encoding).starts_with("UTF-16"); }

// How many bytes a refused sequence spans: a UTF-16 unit, or one byte of the
// others, where the next one may start a character again.
std::size_t RefusedBytes(TextEncoding encoding) { return IsUtf16(encoding) ? 2 : 1; }

DecodedText DecodeWithIconv(std::string_view bytes, TextEncoding encoding) {
  Iconv decoder("UTF-16LE", IconvName(encoding).c_str());
  DecodedText decoded;
  decoded.text = FromUtf16Le(decoder.ConvertReplacing(bytes, kReplacementUtf16Le,
                                                      RefusedBytes(encoding), decoded.invalid));
  return decoded;
}

// Character by character where iconv refuses one, so that each character the
// encoding lacks is one "?" however many units it takes.
std::string EncodeWithIconv(std::u16string_view text, TextEncoding encoding,
                            std::size_t& unmappable) {
  Iconv encoder(IconvName(encoding).c_str(), "UTF-16LE");
  if (std::optional<std::string> whole = encoder.Convert(ToUtf16Le(text))) return *whole;
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t units = CharacterUnits(text, i);
    const std::optional<std::string> character = encoder.Convert(ToUtf16Le(text.substr(i, units)));
    if (character) {
      bytes += *character;
    } else {
      bytes += encoder.Convert(ToUtf16Le(u"?")).value_or("?");
      ++unmappable;
    }
    i += units;
  }
  return bytes;
}

}  // namespace

DecodedText DecodeText(std::string_view bytes, TextEncoding encoding) {
  const std::string_view mark = ByteOrderMark(encoding);
  if (bytes.starts_with(mark)) bytes.remove_prefix(mark.size());
  switch (encoding) {
    case TextEncoding::kCp936:
      return {Cp936ToUtf16(bytes)};
    case TextEncoding::kGb18030:
      return {Gb18030ToUtf16(bytes)};
    default:
      return DecodeWithIconv(bytes, encoding);
  }
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding, std::size_t* unmappable) {
  std::size_t missing = 0;
  std::string bytes(ByteOrderMark(encoding));
  switch (encoding) {
    case TextEncoding::kCp936:
      bytes += Utf16ToCp936(text, &missing);
      break;
    case TextEncoding::kGb18030:
      bytes += Utf16ToGb18030(text, &missing);
      break;
    default:
      bytes += EncodeWithIconv(text, encoding, missing);
      break;
  }
  if (unmappable) *unmappable += missing;
  return bytes;
}

}  // namespace folio
