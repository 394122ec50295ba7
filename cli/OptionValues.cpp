#include "cli/OptionValues.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "cli/DeviceList.h"
#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Utf8.h"
#include "engine/image/ImageFormat.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/LogFont.h"
#include "engine/text/Conversions.h"
#include "engine/text/LineBytes.h"

namespace folio::cli {

namespace {

// The bytes a text takes in code page 936, which the classic program's
// limits count: a character it lacks would take the one byte of its "?".
std::size_t Cp936Width(const std::string& utf8) { return Utf8ToCp936(utf8).size(); }

// Where strict UTF-8 (no surrogates, no overlong forms) first fails.
std::optional<std::size_t> FirstNonUtf8Byte(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    if (!ReadUtf8(text, pos)) return pos;
  }
  return std::nullopt;
}

std::string HexByte(char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  const auto value = static_cast<unsigned char>(byte);
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0xF];
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, {}, lower, lower);
}

// A format typed by its name alone ("png") means the extension the wizard
// lists for it (".Png"), so that the pages bear the names the wizard would
// give them; an extension the list lacks but an encoder takes ("tif") only
// gets its dot. Any other text stays as typed.
std::string WithDot(const std::string& format) {
  if (format.find('.') != std::string::npos) return format;
  for (const std::string_view listed : kOfferedImageFormats) {
    if (EqualIgnoringAsciiCase(listed.substr(1), format)) return std::string(listed);
  }
  if (FindImageFormat("." + format)) return "." + format;
  return format;
}

}  // namespace

Result<std::int32_t> IntegerValue(std::string_view text, IntRange range) {
  // from_chars takes no "+", which people still type before a number.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::invalid_argument || end != text.data() + text.size()) {
    return Error{"请输入一个整数。"};
  }
  if (error == std::errc::result_out_of_range || !range.Contains(value)) {
    return Error{"请输入 " + std::to_string(range.min) + " 到 " + std::to_string(range.max) +
                 " 之间的整数。"};
  }
  return static_cast<std::int32_t>(value);
}

Result<ColorRef> ColorValue(std::string_view text) {
  if (text.starts_with('#')) text.remove_prefix(1);
  std::uint32_t rgb = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rgb, 16);
  if (text.size() != 6 || error != std::errc{} || end != text.data() + text.size()) {
    return Error{"颜色要写成六位十六进制数 RRGGBB，例如红色是 FF0000。"};
  }
  return Rgb(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
             static_cast<std::uint8_t>(rgb));
}

Result<std::string> FaceNameValue(const std::string& utf8) {
  if (utf8.empty()) return Error{"字体名不能为空。"};
  if (FirstNonUtf8Byte(utf8)) return Error{"字体名含有不是 UTF-8 的字节。"};
  Result<std::string> name = utf8;
  // Cut to fit, the name would ask for a different font than the one named.
  if (FitFaceName(*name) != *name) {
    return Error{"字体名超过 " + std::to_string(kMaxFaceNameBytes) + " 字节。"};
  }
  return name;
}

Result<std::string> ImageFormatValue(const std::string& utf8) {
  if (utf8.empty()) return Error{"图片格式不能为空。"};
  // The format ends the page's file name; a "/" would put the page in a
  // folder of its own, and so would a "\" on the disks the program was
  // first made for.
  for (const char separator : {'/', '\\'}) {
    if (utf8.find(separator) != std::string::npos) {
      return Error{"图片格式里不能有“" + std::string(1, separator) + "”。"};
    }
  }
  if (FirstNonUtf8Byte(utf8)) return Error{"图片格式含有不是 UTF-8 的字节。"};
  std::string withDot = WithDot(utf8);
  if (Cp936Width(withDot) > kMaxImageFormatBytes) {
    return Error{"图片格式最多 " + std::to_string(kMaxImageFormatBytes) +
                 " 个字节（一个汉字占两个字节）。"};
  }
  return withDot;
}

// A rule matches the text as written, any character of it.
Result<std::string> RuleTextValue(const std::string& utf8) {
  std::size_t invalid = 0;
  Result<std::string> text = Utf8ToLineBytes(utf8, &invalid);
  if (invalid != 0) return Error{"删除规则含有不是 UTF-8 的字节。"};
  if (text->empty()) return Error{"删除规则的文字不能为空。"};
  if (text->size() > kMaxRuleTextBytes) {
    return Error{"删除规则的文字超过 " + std::to_string(kMaxRuleTextBytes) + " 字节。"};
  }
  return text;
}

Result<std::string> BookFolderValue(const std::string& utf8) {
  // Bytes that are no UTF-8 text are refused rather than carried, as the
  // window could not name such a folder either, nor could the messages show
  // it.
  if (utf8.empty()) return Error{"书籍文件夹不能为空。"};
  if (const std::optional<std::size_t> bad = FirstNonUtf8Byte(utf8)) {
    return Error{"书籍文件夹的路径在第 " + std::to_string(*bad + 1) + " 个字节（" +
                 HexByte(utf8[*bad]) +
                 "）处不是 UTF-8 文字，这样的名字无法原样用作书籍文件夹。请换一个名字。"};
  }
  return utf8;
}

Result<std::string> ConversionValue(const std::string& name) {
  if (FindConversion(name)) return name;
  return Error{"没有这个名字的繁简转换。可选的有：" + ConversionList() + "。"};
}

Result<const DevicePreset*> DeviceValue(const std::string& name) {
  if (const DevicePreset* preset = FindDevicePreset(name)) return preset;
  return Error{"没有这个名字的设备。可选的设备有：" + DeviceNames() +
               "（folio-make --list-devices 列出它们的值）。"};
}

}  // namespace folio::cli
