#include "cli/InputText.h"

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

}  // namespace

InputText ToCp936(std::string bytes, std::optional<TextEncoding> encoding) {
  InputText text;
  text.detected = !encoding;
  text.encoding = encoding ? SettleByMark(*encoding, bytes) : DetectEncoding(bytes);
  switch (text.encoding) {
    case TextEncoding::kCp936:
      text.cp936 = std::move(bytes);
      break;
    case TextEncoding::kUtf8:
    case TextEncoding::kUtf8WithBom: {
      const std::string_view utf8 =
          std::string_view(bytes).substr(ByteOrderMark(text.encoding).size());
      text.cp936 = Utf8ToCp936(utf8, &text.unmappable);
      if (text.unmappable != 0) text.invalid = InvalidUtf8Bytes(utf8);
      break;
    }
    default: {
      const DecodedText decoded = DecodeText(bytes, text.encoding);
      text.cp936 = Utf16ToCp936(decoded.text, &text.unmappable);
      text.invalid = decoded.invalid;
      break;
    }
  }
  const Cp936Census census = CountCp936(text.cp936);
  text.characters = census.characters;
  text.stray = census.stray;
  return text;
}

Result<InputText> ReadInputText(const std::string& path, std::optional<TextEncoding> encoding,
                                std::size_t limit) {
  Result<std::string> bytes = ReadAll(path, limit);
  if (!bytes) return bytes.GetError();
  return ToCp936(std::move(bytes.Value()), encoding);
}

}  // namespace folio::cli
