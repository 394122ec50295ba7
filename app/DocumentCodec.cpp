#include "app/DocumentCodec.h"

#include <QStringDecoder>
#include <string_view>

#include "engine/text/TextCodec.h"
#include "qtcommon/Cp936Text.h"

namespace folio {

namespace {

// Valid UTF-8 to UTF-16. A byte-order mark is text here: the file's own mark
// was taken off already, and one more belongs to the text.
QString utf8ToQString(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Units as they are: QString::fromUtf16 would take a leading U+FEFF for a mark.
QString toQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string_view toUtf16View(QStringView text) {
  return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// Big5, GB18030 and UTF-16 through the engine's codec, when the text it
// reads is written back as the very same bytes. Bytes that are no character
// of the encoding, or Big5's characters of two codes, would not be, so such a
// file is code page 936, which keeps every byte.
DecodedDocument decodeExactly(std::string_view bytes, TextEncoding encoding) {
  const DecodedText decoded = DecodeText(bytes, encoding);
  std::size_t unmappable = 0;
  if (decoded.invalid == 0 && EncodeText(decoded.text, encoding, &unmappable) == bytes &&
      unmappable == 0) {
    return {toQString(decoded.text), encoding};
  }
  return {fromCp936(bytes), TextEncoding::kCp936};
}

// Valid UTF-8 only: bytes in it that are no UTF-8 would be lost to U+FFFD
// on the next save, and code page 936 keeps them.
DecodedDocument decodeUtf8(std::string_view bytes, TextEncoding encoding) {
  const DecodedText decoded = DecodeText(bytes, encoding);
  if (decoded.invalid != 0) return {fromCp936(bytes), TextEncoding::kCp936};
  return {utf8ToQString(bytes.substr(ByteOrderMark(encoding).size())), encoding};
}

DecodedDocument decodeAs(std::string_view bytes, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8WithBom:
    case TextEncoding::kUtf8:
      return decodeUtf8(bytes, encoding);
    case TextEncoding::kCp936:
      return {fromCp936(bytes), encoding};
    default:
      return decodeExactly(bytes, encoding);
  }
}

}  // namespace

DecodedDocument decodeDocument(const QByteArray& bytes) {
  std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const EncodingDetection detection = DetectEncodingOf(view);
  if (detection.markBeforeOtherText) view.remove_prefix(kUtf8Bom.size());
  DecodedDocument document = decodeAs(view, detection.encoding);
  document.markBeforeOtherText = detection.markBeforeOtherText;
  return document;
}

QString readingNotice(const DecodedDocument& document) {
  if (!document.markBeforeOtherText) return {};
  return QStringLiteral(
             "注意：小说开头是 UTF-8 的字节顺序标记，后面的文字却不是 UTF-8：已跳过这个标记，"
             "其余的文字按 %1 编码读取。")
      .arg(QString::fromLatin1(EncodingName(document.encoding)));
}

QByteArray encodeDocument(QStringView text, TextEncoding encoding, std::size_t* unmappable) {
  switch (encoding) {
    case TextEncoding::kUtf8WithBom:
      return QByteArray(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size())) + text.toUtf8();
    case TextEncoding::kUtf8:
      return text.toUtf8();
    case TextEncoding::kCp936: {
      const std::string bytes = toCp936(text, unmappable);
      return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    default: {
      const std::string bytes = EncodeText(toUtf16View(text), encoding, unmappable);
      return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
  }
}

// A line break is one unit that CR LF writes: four bytes in UTF-16. A
// character that code page 936 lacks takes four bytes in GB18030.
qint64 maxBytesPerUnit(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp936:
    case TextEncoding::kBig5:
      return 2;
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8WithBom:
      return 3;
    default:
      return 4;
  }
}

qint64 preambleBytes(TextEncoding encoding) {
  return static_cast<qint64>(ByteOrderMark(encoding).size());
}

}  // namespace folio
