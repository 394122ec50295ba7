#include "cli/ReadingNotices.h"

#include "engine/text/Utf8.h"

namespace folio::cli {

namespace {

constexpr const char* kChooseEncoding =
    "请用 --encoding 指明它的编码：gbk、gb18030、big5、utf-8 或 utf-16。";

std::string Name(TextEncoding encoding) { return std::string(EncodingName(encoding)); }

std::string Name(const InputText& text) { return Name(text.encoding); }

// `part` of `whole` in per cent after "占": exact when three decimals or
// fewer hold it ("占 1.25%"), else "约占 1.005%". A figure near a limit must
// not be rounded onto it.
std::string SharePercent(std::size_t part, std::size_t whole) {
  unsigned long long scaled = 100ULL * part;
  for (std::size_t decimals = 0; decimals <= 3; ++decimals, scaled *= 10) {
    if (scaled % whole != 0) continue;
    std::string digits = std::to_string(scaled / whole);
    if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals != 0) digits.insert(digits.size() - decimals, ".");
    return "占 " + digits + "%";
  }
  const unsigned long long thousandths = (100000ULL * part + whole / 2) / whole;
  const std::string fraction = std::to_string(1000 + thousandths % 1000).substr(1);
  return "约占 " + std::to_string(thousandths / 1000) + "." + fraction + "%";
}

std::string Share(std::size_t part, const InputText& text) {
  return "（共 " + std::to_string(text.characters) + " 个字符，" +
         SharePercent(part, text.characters) + "）";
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

bool WasChosen(const InputText& text) {
  return text.detected && text.evidence != EncodingEvidence::kMark &&
         text.evidence != EncodingEvidence::kAscii;
}

}  // namespace

Status CheckReading(const InputText& text) {
  if (!text.detected || text.evidence != EncodingEvidence::kGuess) return Ok();
  if (text.unmappable * 100 <= text.characters) return Ok();
  return Error{"按 " + Name(text) + " 编码读取小说时，有 " + std::to_string(text.unmappable) +
               " 个字符" + Share(text.unmappable, text) +
               "无法以 GBK 表示，小说多半不是这种编码。" + kChooseEncoding};
}

std::optional<std::string> MixedFileNotice(const InputText& text) {
  if (!text.markBeforeOtherText) return std::nullopt;
  return "注意：小说开头是 UTF-8 的字节顺序标记，后面的文字却不是 UTF-8：已跳过这个标记，"
         "其余的文字按 " +
         Name(text) + " 编码读取。";
}

std::optional<std::string> GuessNotice(const InputText& text, std::size_t pageBytes, bool watched) {
  if (!WasChosen(text)) return std::nullopt;
  const bool shortText = text.cp936.size() < pageBytes;
  const std::string told = "按 " + Name(text) + " 编码读取小说";
  if (!shortText && !text.rival) {
    if (!watched) return std::nullopt;
    return told + "。";
  }
  std::string why = shortText ? "文字不到一页" : "";
  if (text.rival) why += (why.empty() ? "" : "，") + ("它也能读作 " + Name(*text.rival));
  return told + "（" + why + "，编码难以确定）。如果读错了，" + kChooseEncoding;
}

std::optional<std::string> NulNotice(const InputText& text) {
  if (text.nuls == 0) return std::nullopt;
  return "注意：小说中有 " + std::to_string(text.nuls) +
         " 个 NUL 字节（0x00），它们不是文字，书中略去了。";
}

std::optional<std::string> ReplacementNotice(const InputText& text) {
  if (text.unmappable == 0) return std::nullopt;
  const std::size_t lacking = text.unmappable - text.invalid;
  const std::string invalid =
      "有 " + std::to_string(text.invalid) + " 处字节不是有效的 " + Name(text) + "，已换成“?”";
  const std::string missing = "有 " + std::to_string(lacking) + " 个字符" + Share(lacking, text) +
                              "GBK 中没有，已换成“?”，例如" + Quoted(text.lacking);
  if (lacking == 0) return "注意：" + invalid + "。";
  if (text.invalid == 0) return "注意：" + missing + "。";
  return "注意：" + invalid + "；另" + missing + "。";
}

}  // namespace folio::cli
