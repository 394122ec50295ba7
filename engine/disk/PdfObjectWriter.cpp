/*
 * Builds a PDF byte by byte into a one-mebibyte buffer that goes to the sink block by block.
 * NewObject hands out numbers from 1, Begin records each object's offset as it is written, and
 * Finish writes the cross-reference table from those offsets. Once the sink fails, failed_ stays
 * set and every later Put returns false.
 */
#include "engine/disk/PdfObjectWriter.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <utility>

namespace folio {
namespace {

// Whole blocks reach the disk, as the CBZ's do.
constexpr std::size_t kBlockBytes = 1 << 20;

// The largest offset that fits the table's ten digits.
constexpr std::uint64_t kLargestOffset = 9'999'999'999;

// The high-bit comment on the second line tells transfer programs the file
// is binary (the images are).
constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";

std::string Reference(std::uint32_t number) { return std::to_string(number) + " 0 R"; }

}  // namespace

PdfObjectWriter::PdfObjectWriter(Sink sink) : sink_(std::move(sink)) {
  buffer_.reserve(kBlockBytes);
  Put(kHeader);
}

// Numbers start at 1, because object 0 is the free entry that heads the table.
std::uint32_t PdfObjectWriter::NewObject() {
  offsets_.push_back(0);
  return std::uint32_t(offsets_.size());
}

bool PdfObjectWriter::Put(std::span<const std::uint8_t> bytes) {
  if (failed_) return false;
  // offset_ counts every byte offered, so it is always the file offset of the next byte.
  offset_ += bytes.size();
  // With 900 KiB buffered, a 200 KiB object first drains the buffer and is then buffered itself. A
  // chunk of a whole block or more skips the buffer and goes straight to the sink.
  if (buffer_.size() + bytes.size() > kBlockBytes && !Drain()) return false;
  if (bytes.size() >= kBlockBytes) return failed_ = !sink_(bytes), !failed_;
  buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  return true;
}

bool PdfObjectWriter::Put(std::string_view text) {
  return Put(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool PdfObjectWriter::Drain() {
  if (buffer_.empty()) return true;
  failed_ = !sink_(buffer_);
  buffer_.clear();
  return !failed_;
}

bool PdfObjectWriter::Begin(std::uint32_t number) {
  // at() throws for number 0 or for a number never reserved.
  offsets_.at(number - 1) = offset_;
  return Put(std::to_string(number) + " 0 obj\n");
}

bool PdfObjectWriter::Write(std::uint32_t number, std::string_view value) {
  return Begin(number) && Put(value) && Put("\nendobj\n");
}

bool PdfObjectWriter::WriteStream(std::uint32_t number, std::string_view entries,
                                  std::span<const std::uint8_t> data) {
  return Begin(number) &&
         Put("<< " + std::string(entries) + " /Length " + std::to_string(data.size()) +
             " >>\nstream\n") &&
         Put(data) && Put("\nendstream\nendobj\n");
}

bool PdfObjectWriter::TooLarge() const { return offset_ > kLargestOffset; }

bool PdfObjectWriter::Finish(std::uint32_t catalog, std::uint32_t info) {
  // Every object lies before the table, so the table's own offset is the
  // largest the table holds.
  if (TooLarge()) return false;
  const std::uint64_t table = offset_;
  if (!Put("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n")) {
    return false;
  }
  // Each entry is 20 bytes, its end of line a space and a line feed.
  std::array<char, 21> entry{};
  for (const std::uint64_t at : offsets_) {
    // Each entry fills 20 of the 21 chars; the last holds snprintf's terminating zero.
    std::snprintf(entry.data(), entry.size(), "%010llu 00000 n \n",
                  static_cast<unsigned long long>(at));
    if (!Put(std::string_view(entry.data(), 20))) return false;
  }
  return Put("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " +
             Reference(catalog) + " /Info " + Reference(info) + " >>\nstartxref\n" +
             std::to_string(table) + "\n%%EOF\n") &&
         Drain();
}

// "A" becomes "<FEFF0041>"; a character outside the BMP goes out as its two surrogate units.
std::string PdfTextString(std::u16string_view text) {
  std::string hex = "<FEFF";
  std::array<char, 5> unit{};
  for (const char16_t c : text) {
    std::snprintf(unit.data(), unit.size(), "%04X", unsigned(c));
    hex += unit.data();
  }
  return hex + ">";
}

std::string PdfNumber(double value) {
  std::array<char, 32> text{};
  // 0.75 prints as "0.7500" and is trimmed to "0.75"; 750 prints as "750.0000" and is trimmed to
  // "750".
  const auto end =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4);
  std::string number(text.data(), end.ptr);
  while (number.back() == '0') number.pop_back();
  if (number.back() == '.') number.pop_back();
  return number;
}

}  // namespace folio
