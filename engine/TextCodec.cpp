/*
 * Converts text between UTF-16 and the supported encodings. CP936 and GB18030 use the engine's own
 * codecs, and every other encoding goes through iconv with UTF-16LE on the other side. Decoding
 * drops a leading byte-order mark. Encoding writes the mark first, turns each unmappable character
 * into one question mark, and adds their count to the caller's.
 */
#include "engine/TextCodec.h"

#include "engine/Cp936Codec.h"
#include "engine/Gb18030Codec.h"
#include "engine/Iconv.h"
#include "engine/Utf16Le.h"

namespace folio {

namespace {

constexpr std::string_view kReplacementUtf16Le = "\xFD\xFF";  // U+FFFD

// iconv's name for the encoding; the byte-order mark is the caller's.
const char* IconvName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Big5:
      return "CP950";
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
      return "UTF-8";
    case TextEncoding::Utf16Le:
    case TextEncoding::Utf16LeWithBom:
      return "UTF-16LE";
    case TextEncoding::Utf16Be:
    case TextEncoding::Utf16BeWithBom:
      return "UTF-16BE";
    case TextEncoding::Cp936:
    case TextEncoding::Gb18030:
      break;
  }
  // Cp936 and Gb18030 fall through to CP936 here; DecodeText and EncodeText never hand them to
  // iconv.
  return "CP936";
}

bool IsUtf16(TextEncoding encoding) {
  // Derived from the iconv name, so the only encodings that count are the four UTF-16 ones, with
  // or without a mark.
  return std::string_view(IconvName(encoding)).starts_with("UTF-16");
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// How many bytes a refused sequence spans: a UTF-16 unit, or one byte of the
// others, where the next one may start a character again.
std::size_t RefusedBytes(TextEncoding encoding) { return IsUtf16(encoding) ? 2 : 1; }

DecodedText DecodeWithIconv(std::string_view bytes, TextEncoding encoding) {
  Iconv decoder("UTF-16LE", IconvName(encoding));
  DecodedText decoded;
  decoded.text = FromUtf16Le(decoder.ConvertReplacing(bytes, kReplacementUtf16Le,
                                                      RefusedBytes(encoding), decoded.invalid));
  return decoded;
}

// Character by character where iconv refuses one, so that each character the
// encoding lacks is one "?" however many units it takes.
std::string EncodeWithIconv(std::u16string_view text, TextEncoding encoding,
                            std::size_t& unmappable) {
  Iconv encoder(IconvName(encoding), "UTF-16LE");
  // The whole text is tried first; the slower per-character loop runs only when iconv refuses it.
  if (std::optional<std::string> whole = encoder.Convert(ToUtf16Le(text))) return *whole;
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    // A high surrogate followed by a low one is one character converted as two units, while a lone
    // surrogate is tried alone. For example, U+1F600 is D83D DE00 and gives one question mark, not
    // two.
    const bool pair =
        IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    const std::size_t units = pair ? 2 : 1;
    const std::optional<std::string> character = encoder.Convert(ToUtf16Le(text.substr(i, units)));
    if (character) {
      bytes += *character;
    } else {
      // The question mark is encoded too, so UTF-16 output gets its two-byte form; a plain byte is
      // used only when iconv refuses even that.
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
    case TextEncoding::Cp936:
      return {Cp936ToUtf16(bytes)};
    case TextEncoding::Gb18030:
      return {Gb18030ToUtf16(bytes)};
    default:
      return DecodeWithIconv(bytes, encoding);
  }
}

std::string EncodeText(std::u16string_view text, TextEncoding encoding, std::size_t* unmappable) {
  std::size_t missing = 0;
  std::string bytes(ByteOrderMark(encoding));
  switch (encoding) {
    case TextEncoding::Cp936:
      bytes += Utf16ToCp936(text, &missing);
      break;
    case TextEncoding::Gb18030:
      bytes += Utf16ToGb18030(text, &missing);
      break;
    default:
      bytes += EncodeWithIconv(text, encoding, missing);
      break;
  }
  // Added to rather than replaced, so a caller can sum over several calls; a null pointer skips
  // the count.
  if (unmappable) *unmappable += missing;
  return bytes;
}

}  // namespace folio
