#include "cli/InputText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/Cp936Codec.h"
#include "engine/TextEncoding.h"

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

}  // namespace

InputText ToCp936(std::string bytes, InputEncoding encoding) {
  // Detection reads the whole text, so it runs only when it decides something.
  const bool utf8 =
      encoding == InputEncoding::Utf8 ||
      (encoding == InputEncoding::Auto && DetectEncoding(bytes) != TextEncoding::Cp936);
  InputText text;
  text.wasUtf8 = utf8;
  if (!utf8) {
    text.cp936 = std::move(bytes);
    return text;
  }
  std::string_view utf8Text = bytes;
  if (utf8Text.starts_with(kUtf8Bom)) utf8Text.remove_prefix(kUtf8Bom.size());
  text.cp936 = Utf8ToCp936(utf8Text, &text.unmappable);
  return text;
}

Result<InputText> ReadInputText(const std::string& path, InputEncoding encoding,
                                std::size_t limit) {
  Result<std::string> bytes = ReadAll(path, limit);
  if (!bytes) return bytes.GetError();
  return ToCp936(std::move(bytes.Value()), encoding);
}

}  // namespace folio::cli
