#include "engine/encoding/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/encoding/CharsetGuess.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Gb18030Codec.h"
#include "engine/encoding/PlainlyText.h"
#include "engine/encoding/TextCodec.h"
#include "engine/encoding/Utf16.h"
#include "engine/encoding/Utf8.h"

namespace folio {

namespace {

constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// uchardet and the judgement of UTF-8 read this much: past a few hundred
// characters their answer no longer changes, and a novel of 200 MB would
// take seconds.
constexpr std::size_t kSampleBytes = 64 * 1024;

// A text that is UTF-8 but for a few bytes (a line cut from another file, a
// byte damaged on the way) is still UTF-8: those bytes are lost, not every
// character. GBK text read as UTF-8 fails at nearly every character beyond
// ASCII, far more often than this.
constexpr std::size_t kCharactersPerFault = 100;

// What bytes hold when read as UTF-8: characters beyond ASCII, and bytes
// that start no character.
struct Utf8Census {
  std::size_t multiByte = 0;
  std::size_t invalid = 0;

  bool IsAscii() const { return multiByte == 0 && invalid == 0; }
  bool HasFewFaults() const { return invalid * kCharactersPerFault <= multiByte; }
};

// Stops once the faults are too many for the characters still to come (each
// takes two bytes at least) to make them few: a GBK novel of 200 MB is told
// from its first few megabytes.
Utf8Census CountUtf8(std::string_view bytes) {
  Utf8Census census;
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
      continue;
    }
    if (ReadUtf8(bytes, pos)) {
      ++census.multiByte;
      continue;
    }
    ++census.invalid;
    ++pos;
    if (census.invalid * kCharactersPerFault > census.multiByte + (bytes.size() - pos) / 2) break;
  }
  return census;
}

// The bytes, less those that start no UTF-8 character.
std::string WithoutFaults(std::string_view bytes) {
  std::string kept;
  kept.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::size_t start = pos;
    if (ReadUtf8(bytes, pos)) {
      kept.append(bytes.substr(start, pos - start));
    } else {
      ++pos;
    }
  }
  return kept;
}

// The part of the text that tells its encoding: from a little before its
// first byte beyond ASCII (a long English preface says nothing, the word that
// holds the byte does), at most kSampleBytes. Its end may cut a character.
std::string_view Sample(std::string_view bytes) {
  constexpr std::size_t kBefore = 256;
  const std::size_t first = static_cast<std::size_t>(
      std::find_if(bytes.begin(), bytes.end(),
                   [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }) -
      bytes.begin());
  return bytes.substr(first - std::min(first, kBefore), kSampleBytes);
}

// uchardet 0.0.7 names no UTF-16 without a mark; its line breaks and spaces
// show it. No text of one-byte characters holds NUL, while in UTF-16 a line
// break is 0D 00 0A 00 in little-endian order and 00 0D 00 0A in big-endian,
// and U+0900, U+0A00, U+0D00 and U+2000, which the other order would make of
// them, stand in no novel. The whole text must then be UTF-16 without fault.
std::optional<TextEncoding> Utf16ByLineBreaks(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto isBreakOrSpace = [](char byte) {
    return byte == '\t' || byte == '\n' || byte == '\r' || byte == ' ';
  };
  std::size_t littleEndian = 0;
  std::size_t bigEndian = 0;
  const std::string_view sample = bytes.substr(0, kSampleBytes);
  for (std::size_t i = 0; i + 1 < sample.size(); i += 2) {
    littleEndian += isBreakOrSpace(sample[i]) && sample[i + 1] == '\0';
    bigEndian += sample[i] == '\0' && isBreakOrSpace(sample[i + 1]);
  }
  std::optional<TextEncoding> encoding;
  if (littleEndian > bigEndian) encoding = TextEncoding::kUtf16Le;
  if (bigEndian > littleEndian) encoding = TextEncoding::kUtf16Be;
  if (!encoding || DecodeText(bytes, *encoding).invalid != 0) return std::nullopt;
  return encoding;
}

// A short UTF-16 text may hold no line break or space, but its ASCII
// characters, and any line break, leave a NUL in every other byte: at odd
// offsets in little-endian order, at even ones in big-endian. Characters such
// as 一 (U+4E00) put theirs at the other parity, far more rarely. No text of
// one-byte characters holds NUL, but a stray NUL may stand in GBK text, so
// the whole text must be UTF-16 without fault and read plainly as text, or
// be all ASCII (English, which says nothing more).
bool ReadsAsUtf16Text(std::string_view bytes, TextEncoding encoding) {
  const DecodedText decoded = DecodeText(bytes, encoding);
  if (decoded.invalid != 0) return false;
  std::string utf8;
  bool ascii = true;
  for (std::size_t i = 0; i < decoded.text.size(); i += CharacterUnits(decoded.text, i)) {
    const char32_t c = CodePointAt(decoded.text, i);
    ascii = ascii && c < 0x80;
    AppendUtf8(utf8, c);
  }
  return ascii || IsPlainlyText(utf8);
}

std::optional<TextEncoding> Utf16ByNuls(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::size_t even = 0;
  std::size_t odd = 0;
  const std::string_view sample = bytes.substr(0, kSampleBytes);
  for (std::size_t i = 0; i < sample.size(); ++i) {
    if (sample[i] == '\0') ++(i % 2 == 0 ? even : odd);
  }
  std::optional<TextEncoding> encoding;
  if (odd > even) encoding = TextEncoding::kUtf16Le;
  if (even > odd) encoding = TextEncoding::kUtf16Be;
  if (!encoding || !ReadsAsUtf16Text(bytes, *encoding)) return std::nullopt;
  return encoding;
}

// Big5 and GBK share most of their byte ranges, so uchardet's statistics
// tell them apart; its word is taken only for bytes that are Big5 and not
// GBK text (Big5's commonest characters fall in GBK's user-defined area,
// where it has none).
bool IsBig5(std::string_view bytes, const std::string& guess) {
  return guess == "BIG5" && !IsCleanCp936(bytes) &&
         DecodeText(bytes, TextEncoding::kBig5).invalid == 0;
}

// Bytes that are not UTF-8 text: what uchardet (`guess`) says among the
// Chinese encodings, GBK unless it is plainly something else.
TextEncoding LegacyEncoding(std::string_view bytes, const std::string& guess) {
  if (IsBig5(bytes, guess)) return TextEncoding::kBig5;
  return HoldsFourByteSequences(bytes) ? TextEncoding::kGb18030 : TextEncoding::kCp936;
}

bool IsUtf8Text(std::string_view bytes, const Utf8Census& census) {
  if (census.invalid == 0) return IsPlainlyText(Sample(bytes)) || !IsCleanCp936(bytes);
  return census.HasFewFaults() && IsPlainlyText(WithoutFaults(Sample(bytes)));
}

// Another encoding that the statistics or the form leave open for `bytes`:
// UTF-8 for valid UTF-8 that did not read plainly as text ("茅台" in GBK),
// Big5 for bytes that uchardet took for Big5 but that are GBK text as well.
// A text longer than a sample is not looked at: past it the guess rests on
// enough bytes.
std::optional<TextEncoding> Rival(std::string_view bytes, TextEncoding chosen,
                                  const Utf8Census& census, const std::string& guess) {
  if (bytes.size() > kSampleBytes) return std::nullopt;
  if (census.invalid == 0 && census.multiByte != 0) return TextEncoding::kUtf8;
  if (chosen != TextEncoding::kBig5 && guess == "BIG5" &&
      DecodeText(bytes, TextEncoding::kBig5).invalid == 0) {
    return TextEncoding::kBig5;
  }
  return std::nullopt;
}

EncodingDetection Detected(TextEncoding encoding, EncodingEvidence evidence) {
  EncodingDetection detection;
  detection.encoding = encoding;
  detection.evidence = evidence;
  return detection;
}

EncodingDetection Unmarked(std::string_view bytes) {
  if (const auto utf16 = Utf16ByLineBreaks(bytes)) return Detected(*utf16, EncodingEvidence::kForm);
  if (const auto utf16 = Utf16ByNuls(bytes)) return Detected(*utf16, EncodingEvidence::kForm);
  const Utf8Census census = CountUtf8(bytes);
  if (census.IsAscii()) return Detected(TextEncoding::kCp936, EncodingEvidence::kAscii);
  if (IsUtf8Text(bytes, census)) return Detected(TextEncoding::kUtf8, EncodingEvidence::kForm);
  const std::string charset = GuessCharset(Sample(bytes));
  EncodingDetection guess = Detected(LegacyEncoding(bytes, charset), EncodingEvidence::kGuess);
  guess.rival = Rival(bytes, guess.encoding, census, charset);
  return guess;
}

}  // namespace

// A UTF-8 mark before bytes that are not UTF-8 does not make them UTF-8:
// read so, they would all be lost. The file is mixed, the text after the
// mark is told as if it stood alone. A UTF-16 mark decides alone: no text in
// code page 936 starts with FF or FE FF.
EncodingDetection DetectEncodingOf(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) {
    const std::string_view text = bytes.substr(kUtf8Bom.size());
    if (CountUtf8(text).HasFewFaults()) {
      return Detected(TextEncoding::kUtf8WithBom, EncodingEvidence::kMark);
    }
    EncodingDetection mixed = Unmarked(text);
    mixed.markBeforeOtherText = true;
    return mixed;
  }
  if (bytes.starts_with(kUtf16LeBom)) {
    return Detected(TextEncoding::kUtf16LeWithBom, EncodingEvidence::kMark);
  }
  if (bytes.starts_with(kUtf16BeBom)) {
    return Detected(TextEncoding::kUtf16BeWithBom, EncodingEvidence::kMark);
  }
  return Unmarked(bytes);
}

TextEncoding DetectEncoding(std::string_view bytes) { return DetectEncodingOf(bytes).encoding; }

TextEncoding SettleByMark(TextEncoding named, std::string_view bytes) {
  switch (named) {
    case TextEncoding::kUtf8:
      return bytes.starts_with(kUtf8Bom) ? TextEncoding::kUtf8WithBom : named;
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16Be:
      if (bytes.starts_with(kUtf16LeBom)) return TextEncoding::kUtf16LeWithBom;
      if (bytes.starts_with(kUtf16BeBom)) return TextEncoding::kUtf16BeWithBom;
      return named;
    default:
      return named;
  }
}

std::string_view ByteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kUtf8WithBom:
      return kUtf8Bom;
    case TextEncoding::kUtf16LeWithBom:
      return kUtf16LeBom;
    case TextEncoding::kUtf16BeWithBom:
      return kUtf16BeBom;
    default:
      return {};
  }
}

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::kCp936:
      return "GBK";
    case TextEncoding::kGb18030:
      return "GB18030";
    case TextEncoding::kBig5:
      return "Big5";
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8WithBom:
      return "UTF-8";
    case TextEncoding::kUtf16Le:
    case TextEncoding::kUtf16LeWithBom:
      return "UTF-16LE";
    case TextEncoding::kUtf16Be:
    case TextEncoding::kUtf16BeWithBom:
      return "UTF-16BE";
  }
  return {};
}

std::optional<TextEncoding> EncodingNamed(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::pair<std::string_view, TextEncoding> kNames[] = {
      {"gbk", TextEncoding::kCp936},        {"gb18030", TextEncoding::kGb18030},
      {"big5", TextEncoding::kBig5},        {"utf-8", TextEncoding::kUtf8},
      {"utf-16", TextEncoding::kUtf16Le},   {"utf-16le", TextEncoding::kUtf16Le},
      {"utf-16be", TextEncoding::kUtf16Be},
  };
  for (const auto& [known, encoding] : kNames) {
    if (lower == known) return encoding;
  }
  return std::nullopt;
}

}  // namespace folio
