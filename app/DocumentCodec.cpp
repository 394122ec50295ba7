#include "app/DocumentCodec.h"

#include <QStringDecoder>
#include <string_view>

#include "wizard/Cp936Text.h"

namespace folio {

namespace {

// Valid UTF-8 to UTF-16. A byte-order mark is text here: the file's own mark
// was taken off already, and one more belongs to the text.
QString Utf8ToQString(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

}  // namespace

DecodedDocument DecodeDocument(const QByteArray& bytes) {
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  DecodedDocument document;
  document.encoding = DetectEncoding(view);
  switch (document.encoding) {
    case TextEncoding::Utf8WithBom:
      document.text = Utf8ToQString(view.substr(kUtf8Bom.size()));
      break;
    case TextEncoding::Utf8:
      document.text = Utf8ToQString(view);
      break;
    case TextEncoding::Cp936:
      document.text = FromCp936(view);
      break;
  }
  return document;
}

QByteArray EncodeDocument(QStringView text, TextEncoding encoding, std::size_t* unmappable) {
  switch (encoding) {
    case TextEncoding::Utf8WithBom:
      return QByteArray(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size())) + text.toUtf8();
    case TextEncoding::Utf8:
      return text.toUtf8();
    case TextEncoding::Cp936: {
      const std::string bytes = ToCp936(text, unmappable);
      return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
  }
  return {};
}

qint64 MaxBytesPerUnit(TextEncoding encoding) { return encoding == TextEncoding::Cp936 ? 2 : 3; }

qint64 PreambleBytes(TextEncoding encoding) {
  return encoding == TextEncoding::Utf8WithBom ? static_cast<qint64>(kUtf8Bom.size()) : 0;
}

}  // namespace folio
