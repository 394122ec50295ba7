#include "cli/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/Cp936Codec.h"
#include "engine/TextCodec.h"
#include "engine/TextEncoding.h"
#include "engine/Utf8.h"

namespace folio::cli {

namespace {

Error TooLarge(const std::string& what, std::size_t limit) {
  return Error{what + "超过了 " + std::to_string(limit) +
               " 字节的上限（编辑窗口能打开的最大文件），无法制作。"};
}

// Read in blocks rather than through stream iterators: a read that fails (a
// folder given as the novel) then marks the stream bad instead of throwing.
// Stops one byte past `limit`, so that an endless pipe ends too.
std::optional<std::string> ReadStream(std::istream& in, std::size_t limit, std::size_t expected) {
  std::string bytes;
  bytes.reserve(std::min(expected, limit) + 1);
  char block[1 << 16];
  while (bytes.size() <= limit && (in.read(block, sizeof block) || in.gcount() > 0)) {
    bytes.append(block, std::size_t(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return bytes;
}

// The size of a regular file, so that one far too large is refused without
// being read and one that fits is read into a string of its size; nothing
// for a pipe or a device.
std::size_t ExpectedSize(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return 0;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return error ? 0 : std::size_t(size);
}

Result<std::string> ReadAll(const std::string& path, std::size_t limit) {
  if (path == "-") {
    std::optional<std::string> bytes = ReadStream(std::cin, limit, 0);
    if (!bytes) return Error{"无法读取标准输入。"};
    if (bytes->size() > limit) return TooLarge("标准输入的文字", limit);
    return std::move(*bytes);
  }
  const std::string told = "小说“" + path + "”";
  std::ifstream file(path, std::ios::binary);
  if (!file) return Error{"无法打开文件 " + path + "：" + std::strerror(errno)};
  const std::size_t expected = ExpectedSize(path);
  if (expected > limit) return TooLarge(told + "有 " + std::to_string(expected) + " 字节，", limit);
  std::optional<std::string> bytes = ReadStream(file, limit, expected);
  if (!bytes) return Error{"读取文件 " + path + " 时出错：" + std::strerror(errno)};
  if (bytes->size() > limit) return TooLarge(told, limit);
  return std::move(*bytes);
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
    case TextEncoding::Cp936:
      text.cp936 = std::move(bytes);
      break;
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom: {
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
