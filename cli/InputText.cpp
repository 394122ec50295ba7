#include "cli/InputText.h"

#include <algorithm>
#include <filesystem>

#include "cli/NovelBytes.h"
#include "engine/text/Cp936Codec.h"
#include "engine/text/TextCodec.h"
#include "engine/text/TextEncoding.h"
#include "engine/text/Utf8.h"

namespace folio::cli {

namespace {

Error TooLarge(const std::string& what, std::size_t limit) {
  return Error{what + "超过了 " + std::to_string(limit) +
               " 字节的上限（编辑窗口能打开的最大文件），无法制作。"};
}

// The size of a regular file, so that one far too large is refused without
// being read; nothing for a pipe or a device.
std::size_t ExpectedSize(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : std::size_t(size);
}

Result<std::string> ReadAll(const std::string& path, std::size_t limit) {
  const bool standardInput = path == "-";
  const std::string told = standardInput ? "标准输入的文字" : "小说“" + path + "”";
  if (const std::size_t expected = standardInput ? 0 : ExpectedSize(path); expected > limit) {
    return TooLarge(told + "有 " + std::to_string(expected) + " 字节，", limit);
  }
  Result<std::string> bytes = ReadNovelBytes(path, limit);
  if (bytes && bytes->size() > limit) return TooLarge(told, limit);
  return bytes;
}

// Bytes that Utf8ToCp936 turned into "?" one by one, as they start no
// character.
std::size_t InvalidUtf8Bytes(std::string_view utf8) {
  std::size_t invalid = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (!ReadUtf8(utf8, pos)) {
      ++invalid;
      ++pos;
    }
  }
  return invalid;
}

// The characters a notice shows of those code page 936 lacks: enough to
// tell a script or a kind of symbol.
constexpr std::size_t kLackingShown = 5;

// Adds `c` to the characters shown, unless they are enough or it is among
// them. U+FFFD stands for bytes that were no character, told apart.
void NoteLacking(std::vector<char32_t>& lacking, char32_t c) {
  if (c == 0xFFFD || lacking.size() == kLackingShown) return;
  if (std::find(lacking.begin(), lacking.end(), c) == lacking.end()) lacking.push_back(c);
}

std::vector<char32_t> LackingInUtf8(std::string_view utf8) {
  std::vector<char32_t> lacking;
  for (std::size_t pos = 0; pos < utf8.size() && lacking.size() < kLackingShown;) {
    const std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (!c) {
      ++pos;
    } else if (!Cp936Holds(*c)) {
      NoteLacking(lacking, *c);
    }
  }
  return lacking;
}

void ReadUtf8Text(std::string_view utf8, InputText& text) {
  text.cp936 = Utf8ToCp936(utf8, &text.unmappable);
  if (text.unmappable == 0) return;
  text.invalid = InvalidUtf8Bytes(utf8);
  if (text.unmappable > text.invalid) text.lacking = LackingInUtf8(utf8);
}

// GBK and GB18030 keep bytes that are no character as escapes, which a page
// would draw as blank cells: they become "?" as in the other encodings.
void ReadDecodedText(std::string_view bytes, InputText& text) {
  DecodedText decoded = DecodeText(bytes, text.encoding);
  const std::size_t escapes = ReplaceEscapes(decoded.text);
  text.cp936 = Utf16ToCp936(decoded.text, [&text](char32_t c, std::string& out) {
    out += '?';
    ++text.unmappable;
    NoteLacking(text.lacking, c);
  });
  text.invalid = decoded.invalid + escapes;
  text.unmappable += escapes;
}

// What the user named, or what the bytes tell. A UTF-8 mark before a text
// in another encoding is passed over either way: read as part of it, it
// would garble the first characters.
void ChooseEncoding(std::string_view bytes, std::optional<TextEncoding> named, InputText& text) {
  text.detected = !named;
  if (named) {
    text.encoding = SettleByMark(*named, bytes);
    text.markBeforeOtherText = bytes.starts_with(kUtf8Bom) &&
                               ByteOrderMark(text.encoding) != kUtf8Bom &&
                               text.encoding != TextEncoding::kUtf8;
    return;
  }
  const EncodingDetection detection = DetectEncodingOf(bytes);
  text.encoding = detection.encoding;
  text.evidence = detection.evidence;
  text.rival = detection.rival;
  text.markBeforeOtherText = detection.markBeforeOtherText;
}

}  // namespace

InputText ToCp936(std::string bytes, std::optional<TextEncoding> encoding) {
  InputText text;
  ChooseEncoding(bytes, encoding, text);
  if (text.markBeforeOtherText) bytes.erase(0, kUtf8Bom.size());
  switch (text.encoding) {
    case TextEncoding::kCp936:
      text.cp936 = std::move(bytes);
      text.invalid = ReplaceStrayBytes(text.cp936);
      text.unmappable = text.invalid;
      break;
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8WithBom:
      ReadUtf8Text(std::string_view(bytes).substr(ByteOrderMark(text.encoding).size()), text);
      break;
    default:
      ReadDecodedText(bytes, text);
      break;
  }
  text.characters = CountCp936(text.cp936).characters;
  text.nuls = std::size_t(std::count(text.cp936.begin(), text.cp936.end(), '\0'));
  return text;
}

Result<InputText> ReadInputText(const std::string& path, std::optional<TextEncoding> encoding,
                                std::size_t limit) {
  Result<std::string> bytes = ReadAll(path, limit);
  if (!bytes) return bytes.GetError();
  return ToCp936(std::move(bytes.Value()), encoding);
}

}  // namespace folio::cli
