#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "engine/encoding/TextEncoding.h"

namespace folio {

// The text of a document file and the encoding it was read in, which is the
// encoding it is written back in.
struct DecodedDocument {
  QString text;
  TextEncoding encoding = TextEncoding::kCp936;
  // A UTF-8 byte-order mark stood before text in another encoding: it is no
  // part of the text, and is written back before it.
  bool markBeforeOtherText = false;
  // What the bytes told of their encoding, and how surely.
  EncodingDetection detection{};
};

// Reads bytes as the file's own encoding, as DetectEncodingOf tells it. Bytes
// that are no character of code page 936, GB18030 or UTF-8 become escapes
// (see Cp936Codec.h) that encodeDocument turns back into the same bytes. A
// file that would not be written back as the same bytes in its encoding is
// read as code page 936, which keeps every byte so.
DecodedDocument decodeDocument(const QByteArray& bytes);

// What the window tells on opening a file whose bytes were not all text, or
// whose encoding was hard to tell (`shortText`: less than a page): the same
// words as folio-make's notices, one to a line. Empty when there is nothing
// to tell.
QString readingNotice(const DecodedDocument& document);

// The bytes of `text` in `encoding`, its byte-order mark first. Characters
// that the encoding lacks become "?"; their number is added to *unmappable
// when it is given. Escaped bytes become those bytes again.
QByteArray encodeDocument(QStringView text, TextEncoding encoding,
                          std::size_t* unmappable = nullptr);

// At most how many bytes one UTF-16 unit (or one line break, which the editor
// holds as one unit) takes in `encoding`; lets the editor skip counting the
// bytes of a text that is far below its limit.
qint64 maxBytesPerUnit(TextEncoding encoding);

// The bytes that a file in `encoding` holds before its text.
qint64 preambleBytes(TextEncoding encoding);

}  // namespace folio
