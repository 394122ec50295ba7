#pragma once

#include <optional>
#include <string_view>

namespace folio {

// The encodings a novel's file may be in. The engine itself always works in
// code page 936; the others are read into it (and the editor writes each
// file back in its own).
enum class TextEncoding {
  kCp936,           // code page 936 (GBK), the default for anything else
  kGb18030,         // code page 936 with GB18030's four-byte characters
  kBig5,            // Big5 as Windows has it (code page 950)
  kUtf8,            // valid UTF-8 holding at least one multi-byte character
  kUtf8WithBom,     // the UTF-8 byte-order mark, then valid UTF-8
  kUtf16Le,         // UTF-16, little-endian, without a byte-order mark
  kUtf16LeWithBom,  // FF FE, then UTF-16 little-endian
  kUtf16Be,         // UTF-16, big-endian, without a byte-order mark
  kUtf16BeWithBom,  // FE FF, then UTF-16 big-endian
};

// What made DetectEncodingOf take the bytes for their encoding.
enum class EncodingEvidence {
  kMark,   // a byte-order mark
  kAscii,  // nothing but ASCII, which every encoding here reads alike
  kForm,   // the form only that encoding gives: UTF-8's sequences, UTF-16's NUL bytes
  kGuess,  // statistics and defaults among encodings that share their bytes
};

struct EncodingDetection {
  TextEncoding encoding = TextEncoding::kCp936;
  EncodingEvidence evidence = EncodingEvidence::kGuess;
  // A UTF-8 byte-order mark stood before bytes that are not UTF-8: the file
  // is mixed, and its text, after the mark, is in `encoding`.
  bool markBeforeOtherText = false;
  // Another encoding that reads the same bytes without fault: the guess was
  // close. Looked for only among guesses and in texts of one sample or less.
  std::optional<TextEncoding> rival;
};

// Tells how the bytes of an opened file are to be read. A byte-order mark
// decides, unless a UTF-8 mark stands before bytes that are not UTF-8; then
// the rest is told as a file without a mark. Without one, UTF-16 shows in its
// line breaks or in NUL bytes that stand at one parity of offsets; UTF-8 is
// UTF-8 when it reads plainly as text or cannot be GBK, and so is UTF-8 with
// a few bytes in it that are no UTF-8 (at most one for every 100 characters
// beyond ASCII) when the rest reads plainly as text. Other bytes are what
// uchardet takes them for, when they really are: Big5, or GB18030 when they
// hold its four-byte characters. Plain ASCII, and anything else, is code
// page 936, which keeps every byte.
EncodingDetection DetectEncodingOf(std::string_view bytes);

// DetectEncodingOf(bytes).encoding.
TextEncoding DetectEncoding(std::string_view bytes);

// `named` (what a user chose) as a file's own byte-order mark settles it: a
// UTF-16 mark tells the byte order, and UTF-8 or UTF-16 with a mark is read
// past it.
TextEncoding SettleByMark(TextEncoding named, std::string_view bytes);

// The bytes a file in `encoding` starts with; empty for most.
std::string_view ByteOrderMark(TextEncoding encoding);

// The name users know the encoding by: "GBK", "GB18030", "Big5", "UTF-8",
// "UTF-16LE" or "UTF-16BE".
std::string_view EncodingName(TextEncoding encoding);

// The encoding a user means by `name` (gbk, gb18030, big5, utf-8, utf-16,
// utf-16le, utf-16be, in any case); UTF-16 without a byte order is
// little-endian, as Windows writes it. Nothing for a name it does not know.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace folio
