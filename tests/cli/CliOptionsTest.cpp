/*
 * Tests the folio-make command line. ParseCommandLine turns arguments into CliOptions that start
 * from the wizard's defaults and apply device presets, options and delete rules; a mistake is
 * refused with exit status 2 and a Chinese message on standard error, while help and the device
 * list go to standard output with status 0. OptionValues' readers for formats and integers are
 * checked on their own. InputText's conversion of novels in each encoding into line bytes is
 * checked with its counts and size limit. Most tests compare a whole CliOptions against the
 * defaults changed only in the expected fields, so an option that touches an extra field also
 * fails.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

#include "cli/CliOptions.h"
#include "cli/InputText.h"
#include "cli/OptionValues.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/LineBytes.h"
#include "support/Bytes.h"

namespace folio::cli {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// `argv` holds pointers into the strings of `arguments`, which therefore must not change once the
// pointers are taken: a reallocation would move short strings and leave the pointers dangling.
ParsedCommandLine Parse(std::vector<std::string> arguments) {
  // The program name goes first, as in a real argv, so the tests list only the arguments that
  // follow it.
  arguments.insert(arguments.begin(), "folio-make");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Only CliOptions' own default-constructed fields and the wizard's book settings are expected
// here, so the parser must add nothing beyond the novel and the book folder from -o.
TEST(CliOptions, StartsFromTheWizardDefaults) {
  const ParsedCommandLine parsed = Parse({"novel.txt", "-o", "book"});
  // An empty exitStatus means parsing succeeded and the run goes on; a value means the program is
  // to exit with it.
  ASSERT_FALSE(parsed.exitStatus);
  EXPECT_EQ(parsed.options.novels, std::vector<std::string>{"novel.txt"});
  BookSettings expected = DefaultBookSettings();
  expected.bookFolder = "book";
  CliOptions defaults;
  defaults.novels = {"novel.txt"};
  defaults.settings = expected;
  EXPECT_EQ(parsed.options, defaults);
}

TEST(CliOptions, EachOptionReachesItsSetting) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(CliOptions&)> change;
  };
  // The colour cases show the stored value reverses the typed byte order: #ff8000 becomes 0x0080FF
  // and 0A0B0C becomes 0x0C0B0A, with or without the "#". Encoding names are taken regardless of
  // case, and "Auto" leaves the encoding to detection.
  const std::vector<Case> cases = {
      {{"--width", "300"}, [](CliOptions& o) { o.settings.imageWidth = 300; }},
      {{"--height", "+20"}, [](CliOptions& o) { o.settings.imageHeight = 20; }},
      {{"--font", "黑体"}, [](CliOptions& o) { o.settings.fontSpec.lfFaceName = "黑体"; }},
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
       [](CliOptions& o) { o.settings.imageFormat = "。图片格式"; }},
      {{"--no-page-numbers"}, [](CliOptions& o) { o.settings.showPageNumbers = false; }},
      {{"--no-subfolders"}, [](CliOptions& o) { o.settings.useSubfolders = false; }},
      {{"--per-folder", "6000"}, [](CliOptions& o) { o.settings.imagesPerFolder = 6000; }},
      {{"--paragraphs"}, [](CliOptions& o) { o.settings.keepParagraphs = true; }},
      {{"--line-spacing", "200"}, [](CliOptions& o) { o.settings.lineSpacing = 200; }},
      {{"--char-spacing", "3"}, [](CliOptions& o) { o.settings.charSpacing = 3; }},
      {{"--line-rules"}, [](CliOptions& o) { o.settings.lineRules = true; }},
      {{"--paragraphs", "--indent", "2"},
       [](CliOptions& o) {
         // --indent is accepted only together with --paragraphs, as the refusal tests show. The
         // two cases put it before and after --paragraphs, because the order on the line does not
         // matter.
         o.settings.keepParagraphs = true;
         o.settings.paragraphIndent = 2;
       }},
      {{"--indent", "0", "--paragraphs"},
       [](CliOptions& o) {
         // Zero is the low end of the indent range and is still accepted.
         o.settings.keepParagraphs = true;
         o.settings.paragraphIndent = 0;
       }},
      {{"--encoding", "gbk"}, [](CliOptions& o) { o.encoding = TextEncoding::kCp936; }},
      {{"--encoding", "GB18030"}, [](CliOptions& o) { o.encoding = TextEncoding::kGb18030; }},
      {{"--encoding", "big5"}, [](CliOptions& o) { o.encoding = TextEncoding::kBig5; }},
      {{"--encoding", "utf-16"}, [](CliOptions& o) { o.encoding = TextEncoding::kUtf16Le; }},
      {{"--encoding", "utf-16be"}, [](CliOptions& o) { o.encoding = TextEncoding::kUtf16Be; }},
      {{"--encoding", "Auto"}, [](CliOptions& o) { o.encoding = std::nullopt; }},
      {{"-j", "3"}, [](CliOptions& o) { o.jobs = 3; }},
      {{"--jobs", "256"}, [](CliOptions& o) { o.jobs = 256; }},
      {{"-q"}, [](CliOptions& o) { o.quiet = true; }},
      {{"--clean"}, [](CliOptions& o) { o.clean = true; }},
      {{"--no-sync"}, [](CliOptions& o) { o.sync = false; }},
      {{"--cbz"}, [](CliOptions& o) { o.settings.cbz = true; }},
      {{"--convert", "t2s"}, [](CliOptions& o) { o.settings.conversion = "t2s"; }},
      {{"--convert", "s2twp"}, [](CliOptions& o) { o.settings.conversion = "s2twp"; }},
      {{"--pdf"}, [](CliOptions& o) { o.settings.pdf = true; }},
      {{"--author", "曹雪芹"}, [](CliOptions& o) { o.settings.author = "曹雪芹"; }},
      {{"--chapter-pattern", "^卷"}, [](CliOptions& o) { o.settings.chapterPattern = "^卷"; }},
      {{"--list-chapters"}, [](CliOptions& o) { o.listChapters = true; }},
      {{"--chapter-new-page"}, [](CliOptions& o) { o.settings.chapterNewPage = true; }},
      {{"--contents"}, [](CliOptions& o) { o.settings.contents = true; }},
      {{"--font-file", "字体.ttf"}, [](CliOptions& o) { o.settings.fontFile = "字体.ttf"; }},
      {{"-o", "书籍/红楼梦"}, [](CliOptions& o) { o.settings.bookFolder = "书籍/红楼梦"; }},
  };
  // The defaults come from the same base arguments as every case, so each expected value differs
  // from them only by the case's change.
  const ParsedCommandLine defaults = Parse({"in", "-o", "out"});
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"in", "-o", "out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedCommandLine parsed = Parse(arguments);
    // The first argument of the case is streamed so that a failure names the option under test.
    ASSERT_FALSE(parsed.exitStatus) << c.arguments.front();
    CliOptions expected = defaults.options;
    c.change(expected);
    EXPECT_EQ(parsed.options, expected) << c.arguments.front();
  }
}

// A device sets six values; any of them given on its own wins, before or
// after it on the line.
TEST(CliOptions, ADeviceSetsItsValuesAndOptionsOfTheirOwnOverrideIt) {
  // These are the six values a device sets, as the parsed settings must hold them.
  struct Case {
    std::vector<std::string> arguments;
    std::int32_t width, height, fontHeight, offsetX, offsetY, lineSpacing;
  };
  // "--width 500" keeps 500 even though the device comes later. With two devices, the later one
  // supplies all its values. "--line-spacing 0" keeps 0 against the device's 12, so a value given
  // explicitly wins even when it looks like a default.
  const std::vector<Case> cases = {
      {{"--device", "eink6"}, 600, 800, -28, 6, 6, 12},
      {{"--device", "QVGA"}, 240, 320, -13, 3, 0, 5},
      {{"--device", "default"}, 176, 224, -12, 3, 3, 0},
      {{"--width", "500", "--device", "eink6"}, 500, 800, -28, 6, 6, 12},
      {{"--device", "eink6", "--font-height", "-30", "--offset-y", "0"}, 600, 800, -30, 6, 0, 12},
      {{"--offset-x", "9", "--device", "eink6-300", "--height", "1440"},
       1072,
       1440,
       -50,
       9,
       34,
       20},
      {{"--device", "hd", "--device", "hvga"}, 320, 480, -18, 7, 6, 7},
      {{"--line-spacing", "0", "--device", "eink6"}, 600, 800, -28, 6, 6, 0},
      {{"--device", "default", "--line-spacing", "3"}, 176, 224, -12, 3, 3, 3},
  };
  const ParsedCommandLine defaults = Parse({"in", "-o", "out"});
  for (const Case& c : cases) {
    // The printed argument vector labels each failure, since several cases begin with the same
    // option.
    const std::string line = testing::PrintToString(c.arguments);
    std::vector<std::string> arguments{"in", "-o", "out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ParsedCommandLine parsed = Parse(arguments);
    ASSERT_FALSE(parsed.exitStatus) << line;
    CliOptions expected = defaults.options;
    BookSettings& s = expected.settings;
    // std::tie assigns the case's six values to the matching settings in one statement.
    std::tie(s.imageWidth, s.imageHeight, s.fontSpec.lfHeight, s.textOffsetX, s.textOffsetY,
             s.lineSpacing) =
        std::tie(c.width, c.height, c.fontHeight, c.offsetX, c.offsetY, c.lineSpacing);
    EXPECT_EQ(parsed.options, expected) << line;
  }
}

// --list-devices needs neither a novel nor -o. It exits with 0 and prints exactly one line per
// preset, in the order DevicePresets gives them.
TEST(CliOptions, ListsTheDevicesWithoutANovel) {
  testing::internal::CaptureStdout();
  const ParsedCommandLine parsed = Parse({"--list-devices"});
  const std::string listed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(parsed.exitStatus, 0);
  std::istringstream lines(listed);
  std::string line;
  for (const DevicePreset& preset : DevicePresets()) {
    ASSERT_TRUE(std::getline(lines, line)) << preset.name;
    EXPECT_TRUE(line.starts_with(std::string(preset.name) + ' ')) << line;
    EXPECT_THAT(line,
                HasSubstr(std::to_string(preset.width) + " × " + std::to_string(preset.height)));
    EXPECT_THAT(line,
                HasSubstr(std::to_string(preset.lineSpacing) + "  " + std::string(preset.label)));
    EXPECT_THAT(line, HasSubstr("字体高度 " + std::to_string(preset.fontHeight)));
    EXPECT_THAT(line,
                HasSubstr(std::to_string(preset.offsetX) + ", " + std::to_string(preset.offsetY)));
    // Besides the name and numbers it contains, each line must end with the preset's label.
    EXPECT_TRUE(line.ends_with(preset.label)) << line;
  }
  // No line may follow the last preset.
  EXPECT_FALSE(std::getline(lines, line)) << line;
  // One exact line pins the column spacing, which the substring checks above do not.
  EXPECT_THAT(
      listed,
      HasSubstr("eink6       600 × 800   字体高度 -28  文字偏移  6, 6   行距 12  6 寸电子书\n"));
}

// "-" names standard input as the novel.
TEST(CliOptions, KeepsRulesInCommandLineOrderAsCodePage936) {
  const ParsedCommandLine parsed =
      Parse({"-", "-o", "book", "--delete-starting", "第", "--delete-containing", "广告",
             "--delete-starting", "Chapter", "--encoding", "UTF-8"});
  ASSERT_FALSE(parsed.exitStatus);
  const BookSettings& settings = parsed.options.settings;
  ASSERT_EQ(settings.rules.size(), 3u);
  // The typed rule text is stored as code page 936 bytes rather than the UTF-8 that was typed,
  // while ASCII passes through unchanged. --encoding changes only how the novel is read, not the
  // rules.
  EXPECT_EQ(settings.rules[0], (DeleteRule{std::string(kRuleKindStarts), "\xB5\xDA"}));
  EXPECT_EQ(settings.rules[1], (DeleteRule{std::string(kRuleKindContains), "\xB9\xE3\xB8\xE6"}));
  EXPECT_EQ(settings.rules[2], (DeleteRule{std::string(kRuleKindStarts), "Chapter"}));
  // Kind() is derived from the stored word, so the word constants must map to these kinds.
  EXPECT_EQ(settings.rules[0].Kind(), DeleteRuleKind::kStartsWith);
  EXPECT_EQ(settings.rules[1].Kind(), DeleteRuleKind::kContains);
  EXPECT_EQ(parsed.options.encoding, TextEncoding::kUtf8);
}

TEST(CliOptions, RefusesWhatTheWizardWouldRefuse) {
  // The loop runs from 0 to kMaxDeleteRules inclusive, which gives one rule more than the limit.
  std::vector<std::string> tooManyRules;
  for (int i = 0; i <= kMaxDeleteRules; ++i) {
    tooManyRules.push_back("--delete-containing");
    tooManyRules.push_back("rule" + std::to_string(i));
  }
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  // "99999999999" overflows a 32-bit value but is still reported as out of range, not as "not an
  // integer". "-j 0" is reported under its long name. Several expected texts are only prefixes,
  // because the rest of the message lists choices or quotes a library's error.
  const std::vector<Case> cases = {
      {{"--width", "19"}, "folio-make: --width 19: 请输入 20 到 2000 之间的整数。\n"},
      {{"--height", "2001"}, "folio-make: --height 2001: 请输入 20 到 2000 之间的整数。\n"},
      {{"--offset-x", "101"}, "folio-make: --offset-x 101: 请输入 -100 到 100 之间的整数。\n"},
      {{"--offset-y", "1.5"}, "folio-make: --offset-y 1.5: 请输入一个整数。\n"},
      {{"--per-folder", "1"}, "folio-make: --per-folder 1: 请输入 2 到 6000 之间的整数。\n"},
      {{"--width", "99999999999"},
       "folio-make: --width 99999999999: 请输入 20 到 2000 之间的整数。\n"},
      {{"--font-height", "twelve"}, "folio-make: --font-height twelve: 请输入一个整数。\n"},
      {{"-j", "0"}, "folio-make: --jobs 0: 请输入 1 到 256 之间的整数。\n"},
      {{"--format", ".Jpg.Jpg.Jp"},
       "folio-make: --format .Jpg.Jpg.Jp: 图片格式最多 10 个字节（一个汉字占两个字节）。\n"},
      {{"--text-color", "12345"}, "folio-make: --text-color 12345: 颜色要写成六位十六进制数"},
      {{"--text-color", "0x1234"}, "folio-make: --text-color 0x1234: 颜色要写成六位十六进制数"},
      {{"--background", "#GG0000"}, "folio-make: --background #GG0000: 颜色要写成六位十六进制数"},
      {{"--font", "\xFF"}, "字体名含有不是 UTF-8 的字节。\n"},
      {{"--font", std::string(32, 'x')}, "字体名超过 31 字节。\n"},
      {{"--delete-containing", ""},
       "folio-make: --delete-containing \"\": 删除规则的文字不能为空。\n"},
      {{"--delete-starting", "\xFF"}, "删除规则含有不是 UTF-8 的字节。\n"},
      {{"--delete-starting", std::string(256, 'x')}, "删除规则的文字超过 255 字节。\n"},
      {{"--encoding", "latin1"}, "folio-make: 参数的值无效"},
      {tooManyRules, "folio-make: 删除规则最多 20 条。\n"},
      {{"--device", "kindle", "--width", "300"},
       "folio-make: --device kindle: 没有这个名字的设备。可选的设备有：default、qvga、hvga、wvga、"
       "hd、eink6、eink6-hd、eink6-300（folio-make --list-devices 列出它们的值）。\n"},
      {{"--device", ""}, "folio-make: --device \"\": 没有这个名字的设备。"},
      {{"--paragraphs", "--indent", "9"}, "folio-make: --indent 9: 请输入 0 到 8 之间的整数。\n"},
      {{"--paragraphs", "--indent", "-1"}, "folio-make: --indent -1: 请输入 0 到 8 之间的整数。\n"},
      {{"--indent", "2"}, "folio-make: --indent 要和 --paragraphs 一起用"},
      {{"--cbz", "--pdf"}, "folio-make: --cbz 和 --pdf 只能选一个"},
      {{"--chapter-pattern", "第(.*"},
       "folio-make: --chapter-pattern “第(.*”不是有效的正则表达式："},
      {{"--author", "\xB2\xDC"}, "folio-make: --author: 作者的名字里有不是 UTF-8 文字的字节"},
      {{"--line-spacing", "201"}, "folio-make: --line-spacing 201: 请输入 0 到 200 之间的整数。\n"},
      {{"--char-spacing", "-1"}, "folio-make: --char-spacing -1: 请输入 0 到 100 之间的整数。\n"},
      {{"--convert", "t2j"},
       "folio-make: --convert t2j: 没有这个名字的繁简转换。可选的有：s2t（简体→繁体）、"
       "t2s（繁体→简体）、s2tw（简体→台湾正体）"},
      {{"--convert", "T2S"}, "folio-make: --convert T2S: 没有这个名字的繁简转换。"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"in", "-o", "out"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    testing::internal::CaptureStderr();
    const ParsedCommandLine parsed = Parse(arguments);
    const std::string told = testing::internal::GetCapturedStderr();
    // ASSERT rather than EXPECT: without an exit status there is nothing to dereference on the
    // next line.
    ASSERT_TRUE(parsed.exitStatus) << c.arguments.front();
    EXPECT_EQ(*parsed.exitStatus, 2) << c.arguments.front();
    EXPECT_THAT(told, HasSubstr(c.told));
  }
}

// Latin words in `text` that are neither in the help (option names and
// what they take) nor in what the user typed: the parser's English.
std::set<std::string> ForeignWords(const std::string& text, const std::vector<std::string>& typed) {
  // The help text is captured once, on the first call, and reused for every later message.
  static const std::string help = [] {
    testing::internal::CaptureStdout();
    Parse({"--help"});
    return testing::internal::GetCapturedStdout();
  }();
  const std::regex word("[A-Za-z][A-Za-z0-9]+");  // big5 and gb18030 are one word each
  std::set<std::string> known;
  // Words the user typed, such as an unknown option or encoding name, may be quoted back and are
  // not counted as foreign.
  for (const std::string& source : typed) {
    for (std::sregex_iterator i(source.begin(), source.end(), word), end; i != end; ++i) {
      known.insert(i->str());
    }
  }
  std::set<std::string> foreign;
  for (std::sregex_iterator i(text.begin(), text.end(), word), end; i != end; ++i) {
    const std::string found = i->str();
    // `found` holds only letters and digits, so it can go into a pattern without escaping.
    if (!known.count(found) && !std::regex_search(help, std::regex("\\b" + found + "\\b"))) {
      foreign.insert(found);
    }
  }
  return foreign;
}

// Each refusal must exit with 2 and begin with the program name. It must contain the expected
// parts, end with the hint to use --help, and contain no Latin word that is in neither the help
// nor the typed arguments.
TEST(CliOptions, TellsEveryMistakeInChineseWithTheOptionAndWhatWasTyped) {
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> told;
  };
  // "-qj" bundles short flags. The last one lacks its value and is reported by its long name,
  // while "-qx" reports the unknown flag alone. "--width=" with nothing after the sign counts as a
  // missing value.
  const std::vector<Case> cases = {
      {{}, {"缺少必需的参数 INPUT：小说的文本文件", "缺少必需的参数 --output BOOKDIR"}},
      {{"novel.txt"}, {"缺少必需的参数 --output BOOKDIR：放图片的书籍文件夹"}},
      {{"-o", "book"}, {"缺少必需的参数 INPUT"}},
      {{"novel.txt", "-o"}, {"参数后面缺少值：选项 --output 后面", "--output BOOKDIR"}},
      {{"novel.txt", "-o", "book", "--width"}, {"选项 --width 后面要写出它的值", "--width N"}},
      {{"novel.txt", "-o", "book", "--width="}, {"选项 --width 后面要写出它的值"}},
      {{"novel.txt", "-o", "book", "-qj"}, {"选项 --jobs 后面要写出它的值"}},
      {{"novel.txt", "-o", "book", "--delete-starting"}, {"--delete-starting TEXT"}},
      {{"novel.txt", "-o", "book", "--colour", "red"}, {"不认识的选项“--colour”"}},
      {{"novel.txt", "-o", "book", "-qx"}, {"不认识的选项“-x”"}},
      {{"novel.txt", "second.txt"}, {"给了 2 本小说，请用 -o BOOKDIR 指明放书籍的文件夹"}},
      {{"novel.txt", "-", "-o", "book"}, {"标准输入（-）只能单独做成一本书"}},
      {{"novel.txt", "-o", "book", "--encoding", "klingon"},
       {"参数的值无效：选项 --encoding 不接受“klingon”"}},
      {{"novel.txt", "-o", "book", "--bold=maybe"}, {"开关 --bold 不带值，不能写成“--bold=maybe”"}},
      {{"novel.txt", "-o", "book", "--quiet=Never"}, {"开关 --quiet 不带值"}},
  };
  for (const Case& c : cases) {
    const std::string line = testing::PrintToString(c.arguments);
    testing::internal::CaptureStderr();
    const ParsedCommandLine parsed = Parse(c.arguments);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed.exitStatus) << line;
    EXPECT_EQ(*parsed.exitStatus, 2) << line;
    EXPECT_TRUE(told.starts_with("folio-make: ")) << told;
    for (const std::string& part : c.told) EXPECT_THAT(told, HasSubstr(part)) << line;
    EXPECT_THAT(told, testing::EndsWith("用 folio-make --help 查看用法。\n"));
    EXPECT_THAT(ForeignWords(told, c.arguments), IsEmpty()) << told;
  }
}

// The usage line and the section headings must be Chinese. None of the listed English words, which
// a parser's built-in help would print, may remain.
TEST(CliOptions, HelpIsChineseApartFromTheOptionsThemselves) {
  testing::internal::CaptureStdout();
  const ParsedCommandLine parsed = Parse({"--help"});
  const std::string help = testing::internal::GetCapturedStdout();
  EXPECT_EQ(parsed.exitStatus, 0);
  EXPECT_THAT(help, HasSubstr("用法: folio-make [选项] INPUT"));
  EXPECT_THAT(help, HasSubstr("\n参数:\n  INPUT   "));
  EXPECT_THAT(help, HasSubstr("\n选项:\n  -h,--help "));
  for (const char* english :
       {"Usage", "OPTIONS", "Options", "Positionals", "REQUIRED", "INPUT TEXT"}) {
    EXPECT_THAT(help, Not(HasSubstr(english)));
  }
}

// After "--" a word that looks like an option is a novel's name too.
TEST(CliOptions, TakesSeveralNovelsInTheirOrder) {
  const std::vector<std::string> novels = {"b.txt", "a.txt", "-z"};
  // Novels are kept in the order typed, whether they come before or after -o.
  const ParsedCommandLine parsed = Parse({"b.txt", "-o", "book", "a.txt", "--", "-z"});
  ASSERT_FALSE(parsed.exitStatus);
  EXPECT_EQ(parsed.options.novels, novels);
}

TEST(CliOptions, RefusesAMissingBookFolder) {
  testing::internal::CaptureStderr();
  // One novel without -o is refused, with the message naming the missing argument.
  const ParsedCommandLine parsed = Parse({"in"});
  EXPECT_THAT(testing::internal::GetCapturedStderr(), HasSubstr("缺少必需的参数"));
  EXPECT_EQ(parsed.exitStatus, 2);
}

// Known names, in any case, take the wizard's dotted spelling. Any other name, or one typed with a
// dot, is kept exactly as typed. ".jpegjpegjp" is 11 bytes and is refused, while the 10-byte
// "jpegjpegjp" is accepted.
TEST(OptionValues, TakesAFormatByItsNameAsTheWizardListsIt) {
  struct Case {
    std::string typed;
    std::string format;   // taken as
    std::string refusal;  // or refused with
  };
  const std::vector<Case> cases = {
      {"png", ".Png", ""},
      {"PNG", ".Png", ""},
      {"jpg", ".Jpg", ""},
      {"jPeG", ".Jpeg", ""},
      {"bmp", ".Bmp", ""},
      {"gif", ".Gif", ""},
      {"tiff", ".Tiff", ""},
      {"emf", ".Emf", ""},  // listed, and then refused for want of an encoder
      {"tif", ".tif", ""},  // not listed, but written as TIFF
      {"jfif", ".jfif", ""},
      {".png", ".png", ""},  // with its dot: as typed
      {"x.Png", "x.Png", ""},
      {"webp", "webp", ""},  // no format: as typed, refused for want of an extension
      {"jpegjpegjp", "jpegjpegjp", ""},
      {"", "", "图片格式不能为空。"},
      {"p/ng", "", "图片格式里不能有“/”。"},
      {"p\\ng", "", "图片格式里不能有“\\”。"},
      {".jpegjpegjp", "", "图片格式最多 10 个字节（一个汉字占两个字节）。"},
  };
  for (const Case& c : cases) {
    const Result<std::string> format = ImageFormatValue(c.typed);
    ASSERT_EQ(format.HasValue(), c.refusal.empty()) << c.typed;
    // A single comparison checks either the value or the refusal message, depending on which one
    // the Result holds.
    EXPECT_EQ(format ? *format : format.GetError().message, format ? c.format : c.refusal)
        << c.typed;
  }
}

TEST(OptionValues, ReadsIntegersAsTheWizardField) {
  const IntRange range{-5, 5};
  // Leading "+" and leading zeros are accepted. Surrounding spaces, hexadecimal and doubled signs
  // are not integers. A number beyond the 64-bit range still counts as an integer out of range.
  const std::vector<std::pair<std::string, Result<std::int32_t>>> cases = {
      {"5", 5},
      {"+5", 5},
      {"-5", -5},
      {"005", 5},
      {"6", Error{"请输入 -5 到 5 之间的整数。"}},
      {"-9223372036854775809", Error{"请输入 -5 到 5 之间的整数。"}},
      {"", Error{"请输入一个整数。"}},
      {"+-1", Error{"请输入一个整数。"}},
      {" 1", Error{"请输入一个整数。"}},
      {"1 ", Error{"请输入一个整数。"}},
      {"0x1", Error{"请输入一个整数。"}},
  };
  // Each expected Result holds either the value or the Error that must be returned.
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
  // UTF-8 with or without its mark, and bytes that are already code page 936, all give the same
  // line bytes.
  EXPECT_EQ(ToLineBytes("\xEF\xBB\xBF中", std::nullopt).lineBytes, "\xD6\xD0");
  EXPECT_EQ(ToLineBytes("中", std::nullopt).lineBytes, "\xD6\xD0");
  EXPECT_EQ(ToLineBytes("\xD6\xD0", std::nullopt).lineBytes, "\xD6\xD0");
  // With an encoding told, detection is skipped and the bytes are read in that encoding.
  EXPECT_EQ(ToLineBytes("\xC3\xA9", TextEncoding::kCp936).lineBytes, "\xC3\xA9") << "forced GBK";
  const InputText forced = ToLineBytes("\xD6\xD0", TextEncoding::kUtf8);
  // Read as UTF-8, the two bytes are no UTF-8, so each becomes "?" and is counted both as invalid
  // and as unmappable.
  EXPECT_EQ(forced.lineBytes, "??");
  EXPECT_EQ(forced.unmappable, 2u);
  EXPECT_EQ(forced.invalid, 2u);
}

// These are the line bytes AppendCodePointSequence writes for `c`. They are used as the expected
// form of characters that code page 936 lacks.
std::string CodePoint(char32_t c) {
  std::string bytes;
  AppendCodePointSequence(bytes, c);
  return bytes;
}

// Each encoding, told or found, reaches the engine as line bytes, every
// character kept, with the characters and the bytes that were none counted.
TEST(InputText, ReadsEveryEncodingIntoLineBytes) {
  // `told` is the encoding passed in, or nullopt for detection; `read` is the encoding that
  // ToLineBytes reports it used.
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
      {"茅台 in GBK", "\xC3\xA9\xCC\xA8", std::nullopt, TextEncoding::kCp936, "\xC3\xA9\xCC\xA8", 2,
       0, 0},
      {"UTF-16LE with mark", test::Hex("FF FE 2D 4E 0D 00"), std::nullopt,
       TextEncoding::kUtf16LeWithBom, "\xD6\xD0\r", 2, 0, 0},
      {"utf-16 told, big-endian mark", "\xFE\xFF\x4E\x2D", TextEncoding::kUtf16Le,
       TextEncoding::kUtf16BeWithBom, "\xD6\xD0", 1, 0, 0},
      {"utf-16 told, no mark", "\x2D\x4E", TextEncoding::kUtf16Le, TextEncoding::kUtf16Le,
       "\xD6\xD0", 1, 0, 0},
      {"GB18030 four-byte character", "\xD6\xD0\x95\x32\x82\x36", std::nullopt,
       TextEncoding::kGb18030, "\xD6\xD0" + CodePoint(0x20000), 2, 0, 0},
      {"Big5 told", "\xA4\xA4\xA4\xE5", TextEncoding::kBig5, TextEncoding::kBig5,
       "\xD6\xD0\xCE\xC4", 2, 0, 0},
      {"Big5 told, a lone lead byte", "\xA4", TextEncoding::kBig5, TextEncoding::kBig5, "?", 1, 1,
       1},
      {"UTF-8 beyond GBK", "한😀", std::nullopt, TextEncoding::kUtf8,
       CodePoint(0xD55C) + CodePoint(0x1F600), 2, 0, 0},
      {"GBK stray bytes", "\xD6\xD0\xFF", std::nullopt, TextEncoding::kCp936, "\xD6\xD0?", 2, 1, 1},
      {"GB18030 told, a stray byte", "\xD6\xD0\xFF", TextEncoding::kGb18030, TextEncoding::kGb18030,
       "\xD6\xD0?", 2, 1, 1},
      // U+20080: its second half, DC80, is no escape of a byte.
      {"GB18030 told, 𠂀", "\xD6\xD0\x95\x32\x8F\x34", TextEncoding::kGb18030,
       TextEncoding::kGb18030, "\xD6\xD0" + CodePoint(0x20080), 2, 0, 0},
      {"UTF-8 mark before GBK", "\xEF\xBB\xBF\xD6\xD0\xCE\xC4", std::nullopt, TextEncoding::kCp936,
       "\xD6\xD0\xCE\xC4", 2, 0, 0},
      {"UTF-8 mark before GBK told", "\xEF\xBB\xBF\xD6\xD0", TextEncoding::kCp936,
       TextEncoding::kCp936, "\xD6\xD0", 1, 0, 0},
  };
  // SCOPED_TRACE attaches `what` to every failing expectation in this iteration.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const InputText text = ToLineBytes(c.bytes, c.told);
    EXPECT_EQ(text.encoding, c.read);
    // `detected` must be true exactly when no encoding was told. The "big-endian mark" case shows
    // that a byte-order mark overrides a told UTF-16LE.
    EXPECT_EQ(text.detected, !c.told);
    EXPECT_EQ(text.lineBytes, c.cp936);
    EXPECT_EQ(text.characters, c.characters);
    EXPECT_EQ(text.unmappable, c.unmappable);
    EXPECT_EQ(text.invalid, c.invalid);
  }
  EXPECT_TRUE(ToLineBytes("\xEF\xBB\xBF\xD6\xD0", std::nullopt).markBeforeOtherText);
  // The explicit length keeps the NUL byte in the string; built from the literal alone, the string
  // would stop at it.
  EXPECT_EQ(ToLineBytes(std::string("\xD6\xD0\0AB", 5), std::nullopt).nuls, 1u);
}

// The limit holds for a file whose size is known and for a stream that never
// ends.
TEST(InputText, TakesANovelUpToTheLimitAndRefusesOneByteMore) {
  // The process id in the file name keeps test processes that run at the same time from sharing
  // the file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("folio-input-" + std::to_string(::getpid()));
  struct Case {
    std::size_t bytes;
    bool taken;
  } cases[] = {{16, true}, {17, false}};
  for (const Case& c : cases) {
    // The temporary stream is flushed and closed at the end of this statement, before the file is
    // read.
    std::ofstream(file, std::ios::binary) << std::string(c.bytes, 'a');
    const Result<InputText> read = ReadInputText(file.string(), std::nullopt, 16);
    ASSERT_EQ(read.HasValue(), c.taken) << c.bytes;
    if (c.taken) {
      EXPECT_EQ(read->lineBytes, std::string(c.bytes, 'a'));
    } else {
      EXPECT_THAT(read.GetError().message, HasSubstr("有 17 字节，超过了 16 字节的上限"));
    }
  }
  std::filesystem::remove(file);
  // /dev/zero never ends, so this checks that the limit stops reading even when no size is known
  // beforehand.
  const Result<InputText> endless = ReadInputText("/dev/zero", TextEncoding::kCp936, 16);
  ASSERT_FALSE(endless);
  EXPECT_THAT(endless.GetError().message, HasSubstr("超过了 16 字节的上限"));
}

}  // namespace
}  // namespace folio::cli
