#include "cli/InputText.h"

#include <algorithm>
#include <filesystem>

#include "cli/NovelBytes.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/TextCodec.h"
#include "engine/encoding/TextEncoding.h"
#include "engine/encoding/Utf8.h"
#include "engine/text/LineBytes.h"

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

// Every character comes through; only bytes that are no UTF-8 become "?".
void ReadUtf8Text(std::string_view utf8, InputText& text) {
  text.lineBytes = Utf8ToLineBytes(utf8, &text.invalid);
  text.unmappable = text.invalid;
}

// GBK and GB18030 keep bytes that are no character as escapes, which a page
// would draw as blank cells: they become "?" as in the other encodings.
void ReadDecodedText(std::string_view bytes, InputText& text) {
  DecodedText decoded = DecodeText(bytes, text.encoding);
  const std::size_t escapes = ReplaceEscapes(decoded.text);
  // The decoder's mark for what was no character is drawn as the others are.
  if (decoded.invalid != 0) std::replace(decoded.text.begin(), decoded.text.end(), u'\uFFFD', u'?');
  text.lineBytes = Utf16ToLineBytes(decoded.text);
  text.invalid = decoded.invalid + escapes;
  text.unmappable = text.invalid;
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

InputText ToLineBytes(std::string bytes, std::optional<TextEncoding> encoding) {
  InputText text;
  ChooseEncoding(bytes, encoding, text);
  if (text.markBeforeOtherText) bytes.erase(0, kUtf8Bom.size());
  switch (text.encoding) {
    case TextEncoding::kCp936:
      text.lineBytes = std::move(bytes);
      text.invalid = ReplaceStrayBytes(text.lineBytes);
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
  text.characters = CountLineCharacters(text.lineBytes);
  text.nuls = std::size_t(std::count(text.lineBytes.begin(), text.lineBytes.end(), '\0'));
  return text;
}

Result<InputText> ReadInputText(const std::string& path, std::optional<TextEncoding> encoding,
                                std::size_t limit) {
  Result<std::string> bytes = ReadAll(path, limit);
  if (!bytes) return bytes.GetError();
  return ToLineBytes(std::move(bytes.Value()), encoding);
}

}  // namespace folio::cli
