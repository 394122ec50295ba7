// Any file opens and saves back as the same bytes, in the encoding it was
// read in: the one its bytes tell (GBK, GB18030, Big5, UTF-8, UTF-16), or
// code page 936 where that one would not give the bytes back. The size limit
// takes a file exactly at it and refuses one byte more.

#include <QByteArray>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>

#include "app/DocumentCodec.h"
#include "app/DocumentFile.h"
#include "fuzz/FuzzCheck.h"

using folio::fuzz::Require;

namespace {

void CheckRoundTrip(const QByteArray& bytes) {
  const folio::DecodedDocument document = folio::decodeDocument(bytes);
  const folio::TextEncoding detected =
      folio::DetectEncoding({bytes.constData(), std::size_t(bytes.size())});
  Require(document.encoding == detected || document.encoding == folio::TextEncoding::kCp936,
          "a document is read in the encoding its bytes tell, or in code page 936");
  std::size_t unmappable = 0;
  // A UTF-8 mark before text of another encoding is passed over, and
  // written back in front of it.
  const QByteArray mark = document.markBeforeOtherText ? QByteArray("\xEF\xBB\xBF") : QByteArray();
  Require(mark + folio::encodeDocument(document.text, document.encoding, &unmappable) == bytes,
          "an unchanged document saves as the bytes it was read from");
  Require(unmappable == 0, "nothing read from a file is unmappable");
}

void CheckLimit(const QByteArray& bytes) {
  QTemporaryFile file;
  Require(file.open() && file.write(bytes) == bytes.size() && file.flush(),
          "a temporary file can be written");
  const qint64 size = bytes.size();
  for (const qint64 limit : {size, size - 1}) {
    const folio::DocumentFileContent read = folio::readDocumentFile(file.fileName(), limit);
    if (limit >= size) {
      Require(read.error.isEmpty() && read.bytes == bytes, "a file at the limit is read whole");
    } else {
      Require(!read.error.isEmpty() && read.bytes.isEmpty(), "a file over the limit is refused");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  CheckRoundTrip(bytes);
  CheckLimit(bytes);
  return 0;
}
