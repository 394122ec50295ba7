#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

#include "engine/text/TextEncoding.h"

namespace folio {

// The text of a document file and the encoding it was read in, which is the
// encoding it is written back in.
struct DecodedDocument {
  QString text;
  TextEncoding encoding = TextEncoding::kCp936;
  // A UTF-8 byte-order mark stood before text in another encoding: it is no
  // part of the text, and is written back before it.
  bool markBeforeOtherText = false;
};

// Reads bytes as the file's own encoding, as DetectEncodingOf tells it. A file
// that would not be written back as the same bytes in that encoding is read
// as code page 936, where bytes that are no character (and NUL bytes) become
// escapes that encodeDocument turns back into the same bytes, and so is a
// UTF-8 text with bytes that are no UTF-8 in it.
DecodedDocument decodeDocument(const QByteArray& bytes);

// What the window tells on opening a file whose bytes were not all text:
// the same words as folio-make's notices. Empty when there is nothing to tell.
QString readingNotice(const DecodedDocument& document);

// The bytes of `text` in `encoding`, its byte-order mark first. Characters
// that the encoding lacks become "?"; their number is added to *unmappable
// when it is given.
QByteArray encodeDocument(QStringView text, TextEncoding encoding,
                          std::size_t* unmappable = nullptr);

// At most how many bytes one UTF-16 unit (or one line break, which the editor
// holds as one unit) takes in `encoding`; lets the editor skip counting the
// bytes of a text that is far below its limit.
qint64 maxBytesPerUnit(TextEncoding encoding);

// The bytes that a file in `encoding` holds before its text.
qint64 preambleBytes(TextEncoding encoding);

}  // namespace folio
