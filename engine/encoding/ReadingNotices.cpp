/*
 * Turns ReadingFacts into the Chinese notices that the window and folio-make show. Each notice is
 * std::nullopt when its fact is absent, and shares of the text are spelt by SharePercent through
 * ShareOfCharacters.
 */
#include "engine/encoding/ReadingNotices.h"

#include "engine/encoding/Utf8.h"

namespace folio {

namespace {

std::string Name(TextEncoding encoding) { return std::string(EncodingName(encoding)); }

std::string Name(const ReadingFacts& reading) { return Name(reading.encoding); }

// `part` of `whole` in per cent after "占": exact when three decimals or
// fewer hold it ("占 1.25%"), else "约占 1.005%". A figure near a limit must
// not be rounded onto it.
std::string SharePercent(std::size_t part, std::size_t whole) {
  // Tries 0 to 3 decimals, multiplying by ten each round, and prints the first that divides
  // exactly. For 1 of 80, 100 and 1000 leave remainders, but 10000 / 80 = 125, so it reads "占
  // 1.25%". `whole` must not be zero.
  unsigned long long scaled = 100ULL * part;
  for (std::size_t decimals = 0; decimals <= 3; ++decimals, scaled *= 10) {
    if (scaled % whole != 0) continue;
    std::string digits = std::to_string(scaled / whole);
    // Pads so the point has a digit before it: 1 of 1000 gives "1" at one decimal, padded to "01",
    // then "0.1".
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals != 0) digits.insert(digits.size() - decimals, ".");
    return "占 " + digits + "%";
  }
  // Thousandths of a per cent, rounded half up: 1 of 3 gives (100000 + 1) / 3 = 33333, shown as
  // "约占 33.333%".
  const unsigned long long thousandths = (100000ULL * part + whole / 2) / whole;
  // Adding 1000 and dropping its first digit keeps leading zeros, so 5 thousandths become "005".
  const std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
  return "约占 " + std::to_string(thousandths / 1000) + "." + fraction + "%";
}

std::string Quoted(const std::vector<char32_t>& characters) {
  std::string quoted;
  for (const char32_t c : characters) {
    quoted += "“";
    AppendUtf8(quoted, c);
    quoted += "”";
  }
  return quoted;
}

bool WasChosen(const ReadingFacts& reading) {
  return reading.detected && reading.evidence != EncodingEvidence::kMark &&
         reading.evidence != EncodingEvidence::kAscii;
}

}  // namespace

std::string ShareOfCharacters(std::size_t part, const ReadingFacts& reading) {
  return "（共 " + std::to_string(reading.characters) + " 个字符，" +
         SharePercent(part, reading.characters) + "）";
}

std::optional<std::string> MixedFileNotice(const ReadingFacts& reading) {
  if (!reading.markBeforeOtherText) return std::nullopt;
  return "注意：小说开头是 UTF-8 的字节顺序标记，后面的文字却不是 UTF-8：已跳过这个标记，"
         "其余的文字按 " +
         Name(reading) + " 编码读取。";
}

std::optional<std::string> GuessNotice(const ReadingFacts& reading, bool shortText, bool watched,
                                       std::string_view remedy) {
  if (!WasChosen(reading)) return std::nullopt;
  const std::string told = "按 " + Name(reading) + " 编码读取小说";
  // A sure choice is told only to a watcher, and without a reason.
  if (!shortText && !reading.rival) {
    if (!watched) return std::nullopt;
    return told + "。";
  }
  std::string why = shortText ? "文字不到一页" : "";
  // Both reasons join with "，": a short text with a rival reads "文字不到一页，它也能读作 Big5".
  if (reading.rival) why += (why.empty() ? "" : "，") + ("它也能读作 " + Name(*reading.rival));
  return told + "（" + why + "，编码难以确定）。如果读错了，" + std::string(remedy);
}

std::optional<std::string> NulNotice(const ReadingFacts& reading) {
  if (reading.nuls == 0) return std::nullopt;
  return "注意：小说中有 " + std::to_string(reading.nuls) +
         " 个 NUL 字节（0x00），它们不是文字，书中略去了。";
}

std::optional<std::string> ReplacementNotice(const ReadingFacts& reading) {
  if (reading.unmappable == 0) return std::nullopt;
  // unmappable counts the invalid sequences too, so what remains are characters GBK lacks.
  const std::size_t lacking = reading.unmappable - reading.invalid;
  const std::string invalid = "有 " + std::to_string(reading.invalid) + " 处字节不是有效的 " +
                              Name(reading) + "，已换成“?”";
  // The three shapes are invalid bytes only, lacking characters only, or both joined by "；另".
  if (lacking == 0) return "注意：" + invalid + "。";
  const std::string missing = "有 " + std::to_string(lacking) + " 个字符" +
                              ShareOfCharacters(lacking, reading) + "GBK 中没有，已换成“?”，例如" +
                              Quoted(reading.lacking);
  if (reading.invalid == 0) return "注意：" + missing + "。";
  return "注意：" + invalid + "；另" + missing + "。";
}

}  // namespace folio
