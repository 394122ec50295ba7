#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// A PDF file written from its first byte to its last: the header, numbered
// objects in whatever order they are ready, then the cross-reference table
// and the trailer. Nothing written is kept but each object's offset, 8 bytes
// an object, so a book of any length is written in flat memory. Bytes go
// out in whole blocks.
class PdfObjectWriter {
 public:
  // Takes the file's bytes in order; false when they could not be written,
  // which ends the file.
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;

  explicit PdfObjectWriter(Sink sink);

  // A number for an object written later: an object may refer to one that
  // is not yet written (a page to its parent, written once its pages are).
  std::uint32_t NewObject();

  // Writes the object `number` as `value` (a dictionary, an array, ...).
  bool Write(std::uint32_t number, std::string_view value);

  // Writes the object `number` as a stream: a dictionary of `entries` and
  // its /Length, then `data`.
  bool WriteStream(std::uint32_t number, std::string_view entries,
                   std::span<const std::uint8_t> data);

  // The cross-reference table and the trailer naming the catalog and the
  // document information; then everything held goes out. False when the
  // file could not be written, or outgrew what the table can point into
  // (TooLarge).
  bool Finish(std::uint32_t catalog, std::uint32_t info);

  // The cross-reference table writes offsets in ten digits: a file past
  // 9,999,999,999 bytes cannot be read back.
  bool TooLarge() const;

 private:
  bool Put(std::string_view text);
  bool Put(std::span<const std::uint8_t> bytes);
  bool Begin(std::uint32_t number);
  bool Drain();

  Sink sink_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t offset_ = 0;
  std::vector<std::uint64_t> offsets_;  // of object n at n - 1; 0 until written
  bool failed_ = false;
};

// A text string for the document information or an outline entry: UTF-16
// big-endian with its byte-order mark, in hexadecimal, so that any
// character, and none of PDF's delimiters, passes unchanged.
std::string PdfTextString(std::u16string_view text);

// A length in points (1/72 inch) as PDF writes a number: "132", "131.25".
std::string PdfNumber(double value);

}  // namespace folio
