#include "app/DocumentCodec.h"

#include <QStringDecoder>
#include <QStringList>
#include <string_view>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/ReadingNotices.h"
#include "engine/encoding/TextCodec.h"
#include "engine/encoding/Utf8.h"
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

// An escape stands alone: the same unit after a high surrogate is the second
// half of a character.
bool isEscapeAt(QStringView text, qsizetype i) {
  const char16_t unit = text[i].unicode();
  return unit >= kFirstEscape && unit <= kLastEscape && (i == 0 || !text[i - 1].isHighSurrogate());
}

char16_t escapeOf(char byte) {
  return char16_t(kFirstEscape + (static_cast<unsigned char>(byte) - 0x80));
}

char escapedByte(QChar escape) { return static_cast<char>(escape.unicode() - kFirstEscape + 0x80); }

// UTF-8 with bytes in it that are no UTF-8 (each 0x80 or above): each such
// byte becomes its escape, as in code page 936, so that a save writes it back.
QString utf8WithEscapes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (const std::optional<char32_t> c = ReadUtf8(bytes, pos)) {
      const char32_t codePoint = *c;
      if (QChar::requiresSurrogates(codePoint)) {
        text += QChar(QChar::highSurrogate(codePoint));
        text += QChar(QChar::lowSurrogate(codePoint));
      } else {
        text += QChar(static_cast<char16_t>(codePoint));
      }
    } else {
      text += QChar(escapeOf(bytes[pos]));
      ++pos;
    }
  }
  return text;
}

// `text` in UTF-8, each escape as the byte it stands for.
QByteArray toUtf8KeepingEscapes(QStringView text) {
  QByteArray bytes;
  qsizetype runStart = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!isEscapeAt(text, i)) continue;
    bytes += text.mid(runStart, i - runStart).toUtf8();
    bytes += escapedByte(text[i]);
    runStart = i + 1;
  }
  if (runStart == 0) return text.toUtf8();
  return bytes + text.mid(runStart).toUtf8();
}

// UTF-8 stays UTF-8 with a few bytes in it that are no UTF-8, as folio-make
// reads it: they are kept as escapes. Should the text not give the same
// bytes back all the same, code page 936 keeps them.
DecodedDocument decodeUtf8(std::string_view bytes, TextEncoding encoding) {
  const DecodedText decoded = DecodeText(bytes, encoding);
  const std::string_view body = bytes.substr(ByteOrderMark(encoding).size());
  if (decoded.invalid == 0) return {utf8ToQString(body), encoding};
  DecodedDocument document{utf8WithEscapes(body), encoding};
  if (encodeDocument(document.text, encoding) !=
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size()))) {
    return {fromCp936(bytes), TextEncoding::kCp936};
  }
  return document;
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

// What reading the document found: its escaped bytes (the book draws each
// as "?") and NUL bytes, counted in the text as the editor holds it.
ReadingFacts readingFacts(const DecodedDocument& document) {
  ReadingFacts facts;
  facts.encoding = document.encoding;
  facts.detected = true;
  facts.evidence = document.detection.evidence;
  if (document.detection.rival != document.encoding) facts.rival = document.detection.rival;
  facts.markBeforeOtherText = document.markBeforeOtherText;
  const QStringView text = document.text;
  for (qsizetype i = 0; i < text.size(); ++i) {
    facts.invalid += isEscapeAt(text, i);
    facts.nuls += text[i].isNull();
  }
  facts.unmappable = facts.invalid;
  return facts;
}

}  // namespace

DecodedDocument decodeDocument(const QByteArray& bytes) {
  std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const EncodingDetection detection = DetectEncodingOf(view);
  if (detection.markBeforeOtherText) view.remove_prefix(kUtf8Bom.size());
  DecodedDocument document = decodeAs(view, detection.encoding);
  document.markBeforeOtherText = detection.markBeforeOtherText;
  document.detection = detection;
  return document;
}

QString readingNotice(const DecodedDocument& document) {
  // The window has no choice of encoding: the way out is a file in UTF-8,
  // or folio-make, which has one.
  constexpr std::string_view kRemedy =
      "请先把文件转成 UTF-8 再打开，或用 folio-make 的 --encoding 指明编码来制作。";
  const ReadingFacts facts = readingFacts(document);
  const std::optional<std::string> notices[] = {
      MixedFileNotice(facts),
      // The editor shows a short text at once, so only a close guess is worth
      // a box of its own.
      GuessNotice(facts, false, false, kRemedy),
      NulNotice(facts),
      ReplacementNotice(facts),
  };
  QStringList lines;
  for (const std::optional<std::string>& notice : notices) {
    if (notice) lines << QString::fromStdString(*notice);
  }
  // Told before the first save: no edit changes them.
  if (facts.invalid != 0) {
    lines.last() += QStringLiteral("编辑器里保留着这些字节，保存时（编辑过也一样）照原样写回。");
  }
  return lines.join(QLatin1Char('\n'));
}

QByteArray encodeDocument(QStringView text, TextEncoding encoding, std::size_t* unmappable) {
  switch (encoding) {
    case TextEncoding::kUtf8WithBom:
      return QByteArray(kUtf8Bom.data(), static_cast<qsizetype>(kUtf8Bom.size())) +
             toUtf8KeepingEscapes(text);
    case TextEncoding::kUtf8:
      return toUtf8KeepingEscapes(text);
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
