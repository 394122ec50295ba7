#include "cli/ReadingNotices.h"

#include <cstdio>

namespace folio::cli {

namespace {

std::string Name(const InputText& text) { return std::string(EncodingName(text.encoding)); }

std::string Percent(std::size_t part, std::size_t whole) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", 100.0 * double(part) / double(whole));
  return buffer;
}

}  // namespace

Status CheckReading(const InputText& text) {
  const std::size_t unreadable = text.unmappable + text.stray;
  if (!text.detected || unreadable * 100 <= text.characters) return Ok();
  return Error{"按 " + Name(text) + " 编码读取小说时，有 " + std::to_string(unreadable) +
               " 个字符（占 " + Percent(unreadable, text.characters) +
               "）无法以 GBK 表示，小说多半不是这种编码。请用 --encoding 指明它的编码："
               "gbk、gb18030、big5、utf-8 或 utf-16。"};
}

std::optional<std::string> GuessNotice(const InputText& text) {
  if (!text.detected) return std::nullopt;
  return "按 " + Name(text) + " 编码读取小说。";
}

std::optional<std::string> ReplacementNotice(const InputText& text) {
  const std::string replaced = std::to_string(text.unmappable);
  if (text.unmappable == 0) return std::nullopt;
  if (text.invalid == 0) return "注意：有 " + replaced + " 个字符 GBK 中没有，已换成“?”。";
  const std::string invalid = std::to_string(text.invalid);
  if (text.invalid >= text.unmappable) {
    return "注意：有 " + invalid + " 处字节不是有效的 " + Name(text) + "，已换成“?”。";
  }
  return "注意：有 " + replaced + " 个字符已换成“?”：其中 " + invalid + " 处字节不是有效的 " +
         Name(text) + "，其余的 GBK 中没有。";
}

}  // namespace folio::cli
