#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <tuple>

#include "cli/CliOptions.h"
#include "cli/InputText.h"
#include "cli/OptionValues.h"
#include "engine/BookDefaults.h"
#include "support/Bytes.h"

namespace folio::cli {
namespace {

using ::testing::HasSubstr;

ParsedCommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "folio-make");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Everything an option can change, so that a row can show it changed only
// its own.
auto Fields(const CliOptions& options) {
  const BookSettings& s = options.settings;
  return std::tie(s.bookFolder, s.textColor, s.backgroundColor, s.fontSpec, s.imageWidth,
                  s.imageHeight, s.textOffsetX, s.textOffsetY, s.imageFormat, s.showPageNumbers,
                  s.useSubfolders, s.imagesPerFolder, s.ruleCount, options.encoding, options.jobs,
                  options.quiet);
}

TEST(CliOptions, StartsFromTheWizardDefaults) {
  const ParsedCommandLine parsed = Parse({"novel.txt", "-o", "book"});
  ASSERT_FALSE(parsed.exitStatus);
  EXPECT_EQ(parsed.options.input, "novel.txt");
  EXPECT_EQ(parsed.options.outputDir, "book");
  BookSettings expected = DefaultBookSettings();
  expected.bookFolder = "book";
  CliOptions defaults;
  defaults.settings = expected;
  EXPECT_EQ(Fields(parsed.options), Fields(defaults));
}

TEST(CliOptions, EachOptionReachesItsSetting) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(CliOptions&)> change;
  };
  const std::vector<Case> cases = {
      {{"--width", "300"}, [](CliOptions& o) { o.settings.imageWidth = 300; }},
      {{"--height", "+20"}, [](CliOptions& o) { o.settings.imageHeight = 20; }},
      {{"--font", "黑体"},
       [](CliOptions& o) { o.settings.fontSpec.lfFaceName = "\xBA\xDA\xCC\xE5"; }},
      {{"--font-height", "16"}, [](CliOptions& o) { o.settings.fontSpec.lfHeight = 16; }},
      {{"--bold"}, [](CliOptions& o) { o.settings.fontSpec.lfWeight = 700; }},
      {{"--italic"}, [](CliOptions& o) { o.settings.fontSpec.lfItalic = 1; }},
      {{"--underline"}, [](CliOptions& o) { o.settings.fontSpec.lfUnderline = 1; }},
      {{"--strikeout"}, [](CliOptions& o) { o.settings.fontSpec.lfStrikeOut = 1; }},
      {{"--text-color", "#ff8000"}, [](CliOptions& o) { o.settings.textColor = 0x0080FF; }},
      {{"--background", "0A0B0C"}, [](CliOptions& o) { o.settings.backgroundColor = 0x0C0B0A; }},
      {{"--offset-x", "-100"}, [](CliOptions& o) { o.settings.textOffsetX = -100; }},
      {{"--offset-y", "100"}, [](CliOptions& o) { o.settings.textOffsetY = 100; }},
      {{"--format", ".Png"}, [](CliOptions& o) { o.settings.imageFormat = ".Png"; }},
      {{"--format", "。图片格式"},  // 15 bytes of UTF-8, the wizard's 10 in code page 936
       [](CliOptions& o) { o.settings.imageFormat = "\xA1\xA3\xCD\xBC\xC6\xAC\xB8\xF1\xCA\xBD"; }},
      {{"--no-page-numbers"}, [](CliOptions& o) { o.settings.showPageNumbers = false; }},
      {{"--no-subfolders"}, [](CliOptions& o) { o.settings.useSubfolders = false; }},
      {{"--per-folder", "6000"}, [](CliOptions& o) { o.settings.imagesPerFolder = 6000; }},
      {{"--encoding", "gbk"}, [](CliOptions& o) { o.encoding = TextEncoding::Cp936; }},
      {{"--encoding", "GB18030"}, [](CliOptions& o) { o.encoding = TextEncoding::Gb18030; }},
      {{"--encoding", "big5"}, [](CliOptions& o) { o.encoding = TextEncoding::Big5; }},
      {{"--encoding", "utf-16"}, [](CliOptions& o) { o.encoding = TextEncoding::Utf16Le; }},
      {{"--encoding", "utf-16be"}, [](CliOptions& o) { o.encoding = TextEncoding::Utf16Be; }},
      {{"--encoding", "Auto"}, [](CliOptions& o) { o.encoding = std::nullopt; }},
      {{"-j", "3"}, [](CliOptions& o) { o.jobs = 3; }},
      {{"--jobs", "256"}, [](CliOptions& o) { o.jobs = 256; }},
      {{"-q"}, [](CliOptions& o) { o.quiet = true; }},
      {{"-o", "书籍/红楼梦"},
       [](CliOptions& o) { o.settings.bookFolder = "\xCA\xE9\xBC\xAE/\xBA\xEC\xC2\xA5\xC3\xCE"; }},
  };
  const ParsedCommandLine defaults = Parse({"in", "-o", "out"});
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"in", "-o", "out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedCommandLine parsed = Parse(arguments);
    ASSERT_FALSE(parsed.exitStatus) << c.arguments.front();
    CliOptions expected = defaults.options;
    c.change(expected);
    EXPECT_EQ(Fields(parsed.options), Fields(expected)) << c.arguments.front();
  }
}

TEST(CliOptions, KeepsRulesInCommandLineOrderAsCodePage936) {
  const ParsedCommandLine parsed =
      Parse({"-", "-o", "book", "--delete-starting", "第", "--delete-containing", "广告",
             "--delete-starting", "Chapter", "--encoding", "UTF-8"});
  ASSERT_FALSE(parsed.exitStatus);
  const BookSettings& settings = parsed.options.settings;
  ASSERT_EQ(settings.ruleCount, 3);
  EXPECT_EQ(settings.Rule(0), (DeleteRule{std::string(kRuleKindStarts), "\xB5\xDA"}));
  EXPECT_EQ(settings.Rule(1), (DeleteRule{std::string(kRuleKindContains), "\xB9\xE3\xB8\xE6"}));
  EXPECT_EQ(settings.Rule(2), (DeleteRule{std::string(kRuleKindStarts), "Chapter"}));
  EXPECT_EQ(parsed.options.encoding, TextEncoding::Utf8);
}

TEST(CliOptions, RefusesWhatTheWizardWouldRefuseInItsWords) {
  std::vector<std::string> tooManyRules;
  for (int i = 0; i <= kMaxDeleteRules; ++i) {
    tooManyRules.push_back("--delete-containing");
    tooManyRules.push_back("rule" + std::to_string(i));
  }
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  const std::vector<Case> cases = {
      {{"--width", "19"}, "folio-make: --width 19: Please enter an integer between 20 and 2000.\n"},
      {{"--height", "2001"},
       "folio-make: --height 2001: Please enter an integer between 20 and 2000.\n"},
      {{"--offset-x", "101"},
       "folio-make: --offset-x 101: Please enter an integer between -100 and 100.\n"},
      {{"--offset-y", "1.5"}, "folio-make: --offset-y 1.5: Please enter an integer.\n"},
      {{"--per-folder", "1"},
       "folio-make: --per-folder 1: Please enter an integer between 2 and 6000.\n"},
      {{"--width", "99999999999"},
       "folio-make: --width 99999999999: Please enter an integer between 20 and 2000.\n"},
      {{"--font-height", "twelve"}, "folio-make: --font-height twelve: Please enter an integer.\n"},
      {{"-j", "0"}, "folio-make: --jobs 0: Please enter an integer between 1 and 256.\n"},
      {{"--format", ".Jpg.Jpg.Jp"},
       "folio-make: --format .Jpg.Jpg.Jp: Please enter no more than 10 characters.\n"},
      {{"--text-color", "12345"}, "folio-make: --text-color 12345: 颜色要写成六位十六进制数"},
      {{"--text-color", "0x1234"}, "folio-make: --text-color 0x1234: 颜色要写成六位十六进制数"},
      {{"--background", "#GG0000"}, "folio-make: --background #GG0000: 颜色要写成六位十六进制数"},
      {{"--font", "ก"}, "folio-make: --font ก: 字体名含有 GBK 中没有的字符。\n"},
      {{"--font", std::string(32, 'x')}, "字体名超过 31 字节。\n"},
      {{"--delete-containing", ""},
       "folio-make: --delete-containing \"\": 删除规则的文字不能为空。\n"},
      {{"--delete-starting", "ก"}, "--delete-starting ก: 删除规则含有 GBK 中没有的字符。\n"},
      {{"--delete-starting", std::string(256, 'x')}, "删除规则的文字超过 255 字节。\n"},
      {{"--encoding", "latin1"}, "folio-make: 参数的值无效"},
      {tooManyRules, "folio-make: 删除规则最多 20 条。\n"},
      {{"-o", "ก"}, "folio-make: --output ก: 书籍文件夹的路径含有 GBK 中没有的字符。\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"in", "-o", "out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    testing::internal::CaptureStderr();
    const ParsedCommandLine parsed = Parse(arguments);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed.exitStatus) << c.arguments.front();
    EXPECT_EQ(*parsed.exitStatus, 2) << c.arguments.front();
    EXPECT_THAT(told, HasSubstr(c.told));
  }
}

TEST(CliOptions, RefusesAMissingBookFolder) {
  testing::internal::CaptureStderr();
  const ParsedCommandLine parsed = Parse({"in"});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("缺少必需的参数"));
  EXPECT_EQ(parsed.exitStatus, 2);
}

TEST(OptionValues, ReadsIntegersAsTheWizardField) {
  const IntRange range{-5, 5};
  const std::vector<std::pair<std::string, Result<std::int32_t>>> cases = {
      {"5", 5},
      {"+5", 5},
      {"-5", -5},
      {"005", 5},
      {"6", Error{"Please enter an integer between -5 and 5."}},
      {"-9223372036854775809", Error{"Please enter an integer between -5 and 5."}},
      {"", Error{"Please enter an integer."}},
      {"+-1", Error{"Please enter an integer."}},
      {" 1", Error{"Please enter an integer."}},
      {"1 ", Error{"Please enter an integer."}},
      {"0x1", Error{"Please enter an integer."}},
  };
  for (const auto& [text, expected] : cases) {
    const Result<std::int32_t> value = IntegerValue(text, range);
    ASSERT_EQ(value.HasValue(), expected.HasValue()) << text;
    if (value) {
      EXPECT_EQ(*value, *expected) << text;
    } else {
      EXPECT_EQ(value.GetError().message, expected.GetError().message) << text;
    }
  }
}

TEST(InputText, ConvertsUtf8AndKeepsGbkBytes) {
  EXPECT_EQ(ToCp936("\xEF\xBB\xBF中", std::nullopt).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("中", std::nullopt).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("\xD6\xD0", std::nullopt).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("\xC3\xA9", TextEncoding::Cp936).cp936, "\xC3\xA9") << "forced GBK";
  const InputText forced = ToCp936("\xD6\xD0", TextEncoding::Utf8);
  EXPECT_EQ(forced.cp936, "??");
  EXPECT_EQ(forced.unmappable, 2u);
  EXPECT_EQ(forced.invalid, 2u);
}

// Each encoding, told or found, reaches the engine as code page 936, with
// the characters and those that could not be held counted.
TEST(InputText, ReadsEveryEncodingIntoCodePage936) {
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<TextEncoding> told;
    TextEncoding read;
    std::string cp936;
    std::size_t characters;
    std::size_t unmappable;
    std::size_t invalid;
  } cases[] = {
      {"茅台 in GBK", "\xC3\xA9\xCC\xA8", std::nullopt, TextEncoding::Cp936, "\xC3\xA9\xCC\xA8", 2,
       0, 0},
      {"UTF-16LE with mark", test::Hex("FF FE 2D 4E 0D 00"), std::nullopt,
       TextEncoding::Utf16LeWithBom, "\xD6\xD0\r", 2, 0, 0},
      {"utf-16 told, big-endian mark", "\xFE\xFF\x4E\x2D", TextEncoding::Utf16Le,
       TextEncoding::Utf16BeWithBom, "\xD6\xD0", 1, 0, 0},
      {"utf-16 told, no mark", "\x2D\x4E", TextEncoding::Utf16Le, TextEncoding::Utf16Le, "\xD6\xD0",
       1, 0, 0},
      {"GB18030 four-byte character", "\xD6\xD0\x95\x32\x82\x36", std::nullopt,
       TextEncoding::Gb18030, "\xD6\xD0?", 2, 1, 0},
      {"Big5 told", "\xA4\xA4\xA4\xE5", TextEncoding::Big5, TextEncoding::Big5, "\xD6\xD0\xCE\xC4",
       2, 0, 0},
      {"Big5 told, a lone lead byte", "\xA4", TextEncoding::Big5, TextEncoding::Big5, "?", 1, 1, 1},
      {"UTF-8 lacking", "한", std::nullopt, TextEncoding::Utf8, "?", 1, 1, 0},
      {"GBK stray bytes", "\xD6\xD0\xFF", std::nullopt, TextEncoding::Cp936, "\xD6\xD0\xFF", 2, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InputText text = ToCp936(c.bytes, c.told);
    EXPECT_EQ(text.encoding, c.read);
    EXPECT_EQ(text.detected, !c.told);
    EXPECT_EQ(text.cp936, c.cp936);
    EXPECT_EQ(text.characters, c.characters);
    EXPECT_EQ(text.unmappable, c.unmappable);
    EXPECT_EQ(text.invalid, c.invalid);
  }
  EXPECT_EQ(ToCp936("\xD6\xD0\xFF", std::nullopt).stray, 1u);
}

// The limit holds for a file whose size is known and for a stream that never
// ends.
TEST(InputText, TakesANovelUpToTheLimitAndRefusesOneByteMore) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("folio-input-" + std::to_string(::getpid()));
  struct Case {
    std::size_t bytes;
    bool taken;
  } cases[] = {{16, true}, {17, false}};
  for (const Case& c : cases) {
    std::ofstream(file, std::ios::binary) << std::string(c.bytes, 'a');
    const Result<InputText> read = ReadInputText(file.string(), std::nullopt, 16);
    ASSERT_EQ(read.HasValue(), c.taken) << c.bytes;
    if (c.taken) {
      EXPECT_EQ(read->cp936, std::string(c.bytes, 'a'));
    } else {
      EXPECT_THAT(read.GetError().message, HasSubstr("有 17 字节，超过了 16 字节的上限"));
    }
  }
  std::filesystem::remove(file);
  const Result<InputText> endless = ReadInputText("/dev/zero", TextEncoding::Cp936, 16);
  ASSERT_FALSE(endless);
  EXPECT_THAT(endless.GetError().message, HasSubstr("超过了 16 字节的上限"));
}

}  // namespace
}  // namespace folio::cli
