#include "cli/InputText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/Cp936Codec.h"
#include "engine/TextEncoding.h"

namespace folio::cli {

namespace {

// Read in blocks rather than through stream iterators: a read that fails (a
// folder given as the novel) then marks the stream bad instead of throwing.
std::optional<std::string> ReadStream(std::istream& in) {
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, in.gcount());
  if (in.bad()) return std::nullopt;
  return bytes;
}

Result<std::string> ReadAll(const std::string& path) {
  if (path == "-") {
    std::optional<std::string> bytes = ReadStream(std::cin);
    if (!bytes) return Error{"无法读取标准输入。"};
    return std::move(*bytes);
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return Error{"无法打开文件 " + path + "：" + std::strerror(errno)};
  std::optional<std::string> bytes = ReadStream(file);
  if (!bytes) return Error{"读取文件 " + path + " 时出错：" + std::strerror(errno)};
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

Result<InputText> ReadInputText(const std::string& path, InputEncoding encoding) {
  Result<std::string> bytes = ReadAll(path);
  if (!bytes) return bytes.GetError();
  return ToCp936(std::move(bytes.Value()), encoding);
}

}  // namespace folio::cli
