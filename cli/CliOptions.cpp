/*
 * Builds the folio-make command line with CLI11 and turns it into book settings. Most valued
 * options are read as text through ValueOptions and converted only after the parse succeeds.
 * ParseCommandLine then works in a fixed order: the device preset, then the converted values over
 * it, then the delete rules in command-line order, then the checks that look across options. Help,
 * version and --list-devices end the parse early through CLI::Success. A refusal is printed with
 * the program's prefix and sets exit status 2.
 */
#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <limits>
#include <list>
#include <map>

#include "cli/DeviceList.h"
#include "cli/OptionValues.h"
#include "cli/ParserTexts.h"
#include "engine/encoding/Utf8.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/DevicePresets.h"
#include "engine/text/Chapters.h"
#include "engine/text/Conversions.h"

namespace folio::cli {

namespace {

// Threads beyond this help no machine the program runs on; more would only
// be a typing mistake.
constexpr IntRange kJobsRange{1, 256};

// The font record takes any height; the engine itself refuses the ones it
// cannot draw or lay out, in words that say why.
constexpr IntRange kFontHeightRange{std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()};

// --encoding auto: the novel's bytes tell its encoding.
bool IsAuto(std::string name) {
  // Lowercased byte by byte, so "AUTO" and "Auto" match; the cast to unsigned char keeps tolower
  // defined for bytes above 127.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "auto";
}

std::string Refusal(const CLI::Option& option, const std::string& text, const Error& error) {
  // An empty value is shown as "" so the refusal still shows what was given, for example --width
  // "": followed by the reason.
  return option.get_name() + " " + (text.empty() ? "\"\"" : text) + ": " + error.message;
}

// Values are taken as text and converted once the command line has been
// read, so that a wrong one is refused in the wizard's words rather than the
// parser's, and before anything is done with the others.
class ValueOptions {
 public:
  explicit ValueOptions(CLI::App& app) : app_(app) {}

  // convert: const std::string& -> Result<T>, the value for target.
  template <class T, class Convert>
  CLI::Option* Add(const std::string& names, T& target, Convert convert, const std::string& help) {
    // The Entry lives in a std::list, so its address stays fixed as more options are added; CLI11
    // writes into entry.text and the apply lambda reads it.
    Entry& entry = entries_.emplace_back();
    // As most commands do, a value given twice counts the last time: a
    // script can add to a command line without taking out what is there.
    entry.option = app_.add_option(names, entry.text, help)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // convert is copied into the lambda, but entry and target are held by reference, so both must
    // still exist when Apply runs.
    entry.apply = [&entry, &target, convert]() -> Status {
      Result<T> value = convert(entry.text);
      if (!value) return value.GetError();
      target = std::move(value.Value());
      return Ok();
    };
    return entry.option;
  }

  CLI::Option* AddInteger(const std::string& names, std::int32_t& target, IntRange range,
                          const std::string& help) {
    // The default shown in the help is the target's value when the option is added, so it reflects
    // DefaultBookSettings, for example "（1 到 256，默认 …）" for a range of 1 to 256.
    const std::string bounds = "（" + std::to_string(range.min) + " 到 " +
                               std::to_string(range.max) + "，默认 " + std::to_string(target) +
                               "）";
    return Add(
               names, target,
               [range](const std::string& text) { return IntegerValue(text, range); },
               help + bounds)
        ->option_text("N");
  }

  // The first value refused, in the order the options were added.
  std::optional<std::string> Apply() const {
    for (const Entry& entry : entries_) {
      // Options not given are skipped, so their targets keep the default or the device's value.
      if (entry.option->count() == 0) continue;
      if (const Status applied = entry.apply(); !applied) {
        // Only the first refusal is returned; a later wrong value is not reported in the same run.
        return Refusal(*entry.option, entry.text, applied.GetError());
      }
    }
    return std::nullopt;
  }

 private:
  struct Entry {
    std::string text;
    CLI::Option* option = nullptr;
    std::function<Status()> apply;
  };
  CLI::App& app_;
  std::list<Entry> entries_;  // CLI11 and the converters keep the addresses
};

// The rules in the order they stand on the command line, whichever kind.
std::optional<std::string> ApplyRules(const CLI::App& app, const CLI::Option* containing,
                                      const CLI::Option* starting, BookSettings& settings) {
  // parse_order lists an option once per occurrence, and used counts how many of its results have
  // been taken, so the n-th --delete-containing on the line takes its n-th value. For example,
  // --delete-starting A --delete-containing B --delete-starting C gives the rules starts A,
  // contains B, starts C.
  std::map<const CLI::Option*, std::size_t> used;
  for (const CLI::Option* option : app.parse_order()) {
    if (option != containing && option != starting) continue;
    // Checked before each rule is added, so exactly kMaxDeleteRules rules are accepted and one
    // more is refused.
    if (settings.rules.size() == kMaxDeleteRules) {
      return "删除规则最多 " + std::to_string(kMaxDeleteRules) + " 条。";
    }
    const std::string& utf8 = option->results().at(used[option]++);
    const Result<std::string> text = RuleTextValue(utf8);
    if (!text) return Refusal(*option, utf8, text.GetError());
    settings.rules.emplace_back(
        std::string(option == starting ? kRuleKindStarts : kRuleKindContains), *text);
  }
  return std::nullopt;
}

// A device's values are set first, so that the same values given on their
// own take their place wherever they stand on the line.
std::optional<std::string> ApplyDevice(const CLI::Option& option, const std::string& name,
                                       BookSettings& settings) {
  // A device not given changes nothing; with TakeLast on --device, only its last value is looked
  // up.
  if (option.count() == 0) return std::nullopt;
  const Result<const DevicePreset*> preset = DeviceValue(name);
  if (!preset) return Refusal(option, name, preset.GetError());
  ApplyDevicePreset(**preset, settings);
  return std::nullopt;
}

std::string DeviceHelp() {
  return "按阅读设备的屏幕设定图片尺寸、字体高度、文字偏移和行距：" + DeviceNames() +
         "（--list-devices 列出它们的值）；同时给出的 --width、--height、--font-height、"
         "--offset-x、--offset-y、--line-spacing 不论写在前后，都代替设备的值";
}

// Several novels need a folder to hold their books, and each its own file:
// standard input is one novel, with nothing to name its book after.
std::optional<std::string> SeveralNovelsProblem(const CLI::Option& novels,
                                                const CLI::Option& output) {
  const std::vector<std::string>& given = novels.results();
  // With fewer than two novels nothing is checked here; a missing -o is left to CLI11's own
  // required check.
  if (given.size() < 2) return std::nullopt;
  if (output.count() == 0) {
    return "给了 " + std::to_string(given.size()) +
           " 本小说，请用 -o BOOKDIR 指明放书籍的文件夹：每本小说做成 BOOKDIR "
           "里以它命名的一本书。" +
           kSeeHelp;
  }
  // Reached only when -o was given, so with several novels a missing folder is reported before a
  // "-" among them.
  if (std::find(given.begin(), given.end(), "-") != given.end()) {
    const std::string alone =
        "标准输入（-）只能单独做成一本书。请把它存成文件，再和别的小说一起制作。";
    return alone + kSeeHelp;
  }
  return std::nullopt;
}

// Without kept paragraphs the text runs on as one stream: it has no
// paragraph starts to indent, and an indent asked for would silently do
// nothing.
std::optional<std::string> IndentProblem(const CLI::Option& indent, const BookSettings& settings) {
  // Refused only when --indent was actually given; the default indent with no --paragraphs passes.
  if (indent.count() == 0 || settings.keepParagraphs) return std::nullopt;
  return "--indent 要和 --paragraphs 一起用：不分段时文字连成一片，没有段首可以缩进。" +
         std::string(kSeeHelp);
}

// The author goes into the book's description as text: bytes that are no
// UTF-8 would make it unreadable.
std::optional<std::string> AuthorProblem(const BookSettings& settings) {
  // An empty author passes at once; any byte that does not read as UTF-8 refuses the whole name.
  for (std::size_t pos = 0; pos < settings.author.size();) {
    if (!ReadUtf8(settings.author, pos)) {
      return "--author: 作者的名字里有不是 UTF-8 文字的字节，请重新输入。" + std::string(kSeeHelp);
    }
  }
  return std::nullopt;
}

// A pattern that cannot be read would find nothing, silently.
std::optional<std::string> ChapterPatternProblem(const BookSettings& settings) {
  // An empty pattern is not checked; CheckChapterPattern gives a reason only for a pattern it
  // cannot use.
  if (settings.chapterPattern.empty()) return std::nullopt;
  const std::optional<std::string> why = CheckChapterPattern(settings.chapterPattern);
  if (!why) return std::nullopt;
  return "--chapter-pattern “" + settings.chapterPattern + "”不是有效的正则表达式：" + *why + "。" +
         std::string(kSeeHelp);
}

// The book is one file or the other: a run writes a single book.
std::optional<std::string> OneFileBookProblem(const BookSettings& settings) {
  // Either flag alone, or neither, passes.
  if (!settings.cbz || !settings.pdf) return std::nullopt;
  return "--cbz 和 --pdf 只能选一个：一次制作只写出一个书籍文件。" + std::string(kSeeHelp);
}

struct FontStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  void ApplyTo(LogFont& font) const {
    // Each flag only sets its field and never clears one, so the default font's style stays when
    // no flag is given.
    if (bold) font.lfWeight = kBoldWeight;
    if (italic) font.lfItalic = 1;
    if (underline) font.lfUnderline = 1;
    if (strikeOut) font.lfStrikeOut = 1;
  }
};

}  // namespace

// exitStatus is assigned only on help, version, --list-devices or a refusal; on a refusal, options
// hold whatever was filled in before it.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  CliOptions& options = parsed.options;
  options.settings = DefaultBookSettings();
  BookSettings& settings = options.settings;
  // A reference into settings, so the font options and the style flags write the book's own font
  // record.
  LogFont& font = settings.fontSpec;

  CLI::App app{"把小说的文字做成一张张图片（图片书籍）。", "folio-make"};
  UseChineseHelp(app);
  app.set_help_flag("-h,--help", "显示这份说明");
  app.set_version_flag("--version", std::string("folio-make ") + FOLIO_VERSION, "显示版本号");
  // A vector target lets INPUT take every positional argument, so several novels can be given at
  // once.
  const CLI::Option* novelsOption =
      app.add_option("INPUT", options.novels,
                     "小说的文本文件（- 表示标准输入）；给几本小说时，"
                     "每本做在 BOOKDIR 里以小说文件名（第一个“.”之前）命名的文件夹中")
          ->required();
  ValueOptions values(app);
  // Being required, a missing -o makes the parse throw RequiredError, which is worded again below
  // when several novels were given.
  const CLI::Option* outputOption = values
                                        .Add("-o,--output", settings.bookFolder, BookFolderValue,
                                             "放图片的书籍文件夹，没有就新建")
                                        ->required()
                                        ->option_text("BOOKDIR");

  values.AddInteger("--width", settings.imageWidth, kImageSizeRange, "图片宽度，像素");
  values.AddInteger("--height", settings.imageHeight, kImageSizeRange, "图片高度，像素");
  values.Add("--font", font.lfFaceName, FaceNameValue, "字体名（默认 宋体）")->option_text("NAME");
  app.add_option("--font-file", settings.fontFile,
                 "用自己的字体文件（.ttf、.otf、.ttc）画字，代替 --font 找到的字体；"
                 "它没有的字由本机的中文字体补上")
      ->option_text("PATH");
  // The default in the help text comes from font.lfHeight as DefaultBookSettings left it.
  values
      .Add(
          "--font-height", font.lfHeight,
          [](const std::string& text) { return IntegerValue(text, kFontHeightRange); },
          "字体高度，像素；负数是字符的高度，正数是字符格的高度（默认 " +
              std::to_string(font.lfHeight) + "）")
      ->option_text("N");
  // The style flags write into this local struct, which is applied to the font only after the
  // parse succeeds.
  FontStyle style;
  app.add_flag("--bold", style.bold, "粗体");
  app.add_flag("--italic", style.italic, "斜体");
  app.add_flag("--underline", style.underline, "下划线");
  app.add_flag("--strikeout", style.strikeOut, "删除线");
  values.Add("--text-color", settings.textColor, ColorValue, "文字颜色（默认 000000，黑色）")
      ->option_text("RRGGBB");
  values.Add("--background", settings.backgroundColor, ColorValue, "背景颜色（默认 FFFFFF，白色）")
      ->option_text("RRGGBB");
  values.AddInteger("--offset-x", settings.textOffsetX, kTextOffsetRange,
                    "文字离左边（竖排时离右边）的距离，像素");
  values.AddInteger("--offset-y", settings.textOffsetY, kTextOffsetRange, "文字离上边的距离，像素");
  values.AddInteger("--line-spacing", settings.lineSpacing, kLineSpacingRange,
                    "行距：两行字之间空出的像素（--device 给的设备自带行距）");
  values.AddInteger("--char-spacing", settings.charSpacing, kCharSpacingRange,
                    "字距：一行里两个字之间空出的像素，半角字空出一半");
  values
      .Add("--format", settings.imageFormat, ImageFormatValue,
           "图片格式的扩展名：.Bmp、.Jpg、.Gif、.Tiff、.Png 等（默认 .Jpg）")
      ->option_text("EXT");
  // The negative flags are kept as locals and inverted into the settings after the parse.
  bool noPageNumbers = false;
  app.add_flag("--no-page-numbers", noPageNumbers, "不在图片上写页码");
  bool noSubfolders = false;
  app.add_flag("--no-subfolders", noSubfolders, "所有图片都放在书籍文件夹里，不分子文件夹");
  values.AddInteger("--per-folder", settings.imagesPerFolder, kImagesPerFolderRange,
                    "每个子文件夹放几张图片");

  std::vector<std::string> containing, starting;
  // These are read straight by CLI11 rather than through ValueOptions, and are converted in
  // ApplyRules. allow_extra_args(false) makes each occurrence take one value, so the text after it
  // is not taken as another rule.
  CLI::Option* containingOption =
      app.add_option("--delete-containing", containing, "删除含有这段文字的行（可重复）")
          ->allow_extra_args(false)
          ->option_text("TEXT");
  CLI::Option* startingOption =
      app.add_option("--delete-starting", starting, "删除以这段文字开始的行（可重复）")
          ->allow_extra_args(false)
          ->option_text("TEXT");
  app.add_flag("--paragraphs", settings.keepParagraphs,
               "每段另起一行：小说的每一行都从图片上新的一行开始，连续的空行只留一个空行");
  const CLI::Option* indentOption =
      values
          .Add(
              "--indent", settings.paragraphIndent,
              [](const std::string& text) { return IntegerValue(text, kParagraphIndentRange); },
              "和 --paragraphs 一起用：每段开头都空 N 个全角字的格子（" +
                  std::to_string(kParagraphIndentRange.min) + " 到 " +
                  std::to_string(kParagraphIndentRange.max) +
                  "），代替小说自己段首的空格、制表符和全角空格；默认保留小说自己的缩进")
          ->option_text("N");
  app.add_flag("--line-rules", settings.lineRules,
               "标点避头尾：行首不放句号、逗号、右引号等，行尾不放左引号、左括号等，破折号和省略号"
               "不拆开；办法是把前面的字挤到下一行，上一行少一两个字");
  app.add_flag("--vertical", settings.vertical,
               "竖排：字从上往下排成列，列从右往左排；标点用竖排的样子，英文字母和数字横躺；"
               "文字左边距成为第一列右边到图片右边的距离");
  values
      .Add("--convert", settings.conversion, ConversionValue,
           "繁简转换：删除规则之后、排版之前用 OpenCC 转换文字，如 t2s（繁体→简体）、s2t（简体→"
           "繁体）；可选的有 " +
               ConversionList())
      ->option_text("CONFIG");
  app.add_flag("--cbz", settings.cbz,
               "把整本书打包成一个 CBZ 文件（书籍文件夹里的“书名.cbz”），不写单独的图片文件");
  app.add_flag("--list-chapters", options.listChapters,
               "列出小说的章节（每章从第几页开始和它的标题），不制作书籍");
  app.add_option(
         "--chapter-pattern", settings.chapterPattern,
         "认章节标题的正则表达式（ECMAScript 语法，对 UTF-8 的整行匹配，最多 40 个字的行），"
         "代替内置的规则")
      ->option_text("REGEX");
  app.add_flag("--chapter-new-page", settings.chapterNewPage,
               "每章另起一页：每章从新的一页开始，上一页在上一章的文字结束处结束");
  app.add_flag(
      "--contents", settings.contents,
      "目录页：书的最前面是列出各章的页（一章一行，标题放不下就截短，右边是它从第几页开始，"
      "页码算上目录页）；没找到章节就不做目录页");
  app.add_option("--author", settings.author,
                 "作者的名字，写进 CBZ 文件的 ComicInfo.xml 和 PDF 文件的文档信息")
      ->option_text("NAME");
  app.add_flag("--pdf", settings.pdf,
               "把整本书做成一个 PDF 文件（书籍文件夹里的“书名.pdf”，每张图片一页），不写单独的"
               "图片文件；JPEG 图片原样放入，别的格式无损放入");
  std::string encoding = "auto";
  app.add_option("--encoding", encoding,
                 "输入的编码：auto、gbk、gb18030、big5、utf-8 或 utf-16（默认 auto，由内容判断）")
      ->check(CLI::Validator(
          [](const std::string& name) -> std::string {
            // A CLI11 validator accepts by returning an empty string; any other text becomes the
            // option's parse error.
            return IsAuto(name) || EncodingNamed(name) ? "" : "不认识的编码：" + name;
          },
          ""))
      ->option_text("auto|gbk|gb18030|big5|utf-8|utf-16");
  values
      .Add(
          "-j,--jobs", options.jobs,
          [](const std::string& text) { return IntegerValue(text, kJobsRange); },
          "画图片用的线程数（" + std::to_string(kJobsRange.min) + " 到 " +
              std::to_string(kJobsRange.max) + "，默认每个处理器核心一个）")
      ->option_text("N");
  app.add_flag("-q,--quiet", options.quiet, "不显示进度");
  app.add_flag("--clean", options.clean,
               "整本书写完后，删除书籍文件夹和它的编号子文件夹里旧的图片文件（六位数字加这次的"
               "扩展名）；别的文件和文件夹不动");
  bool noSync = false;
  app.add_flag("--no-sync", noSync,
               "写完后不等书存到磁盘上就结束（快些，但马上拔出存储卡或阅读器时书可能不完整）");
  std::string device;
  // Kept as plain text during the parse; ApplyDevice looks the name up only afterwards.
  const CLI::Option* deviceOption = app.add_option("--device", device, DeviceHelp())
                                        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
                                        ->option_text("NAME");
  app.add_flag_callback(
      "--list-devices",
      [] {
        std::cout << DeviceListText();
        // Throwing CLI::Success stops the parse; it is caught below along with help and version,
        // and app.exit turns it into the exit status.
        throw CLI::Success();
      },
      "列出 --device 可选的设备和它们的值");

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& helpOrVersion) {
    parsed.exitStatus = app.exit(helpOrVersion);
    return parsed;
  } catch (const CLI::ParseError& error) {
    // The arguments are taken without the program name; min(argc, 1) keeps the start inside argv
    // when argc is 0.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    // Only a RequiredError is worded again, so several novels without -o get the message about
    // BOOKDIR instead of CLI11's.
    const std::optional<std::string> several =
        dynamic_cast<const CLI::RequiredError*>(&error)
            ? SeveralNovelsProblem(*novelsOption, *outputOption)
            : std::nullopt;
    std::cerr << "folio-make: " << several.value_or(ParseFailureMessage(app, error, arguments))
              << "\n";
    parsed.exitStatus = 2;
    return parsed;
  }
  // Here -o was given, because it is required, so only a "-" among several novels can still be
  // refused.
  if (const std::optional<std::string> several =
          SeveralNovelsProblem(*novelsOption, *outputOption)) {
    std::cerr << "folio-make: " << *several << "\n";
    parsed.exitStatus = 2;
    return parsed;
  }
  // These plain flags and the encoding are copied in before the device and values are applied;
  // none of them is touched by a preset.
  options.encoding = EncodingNamed(encoding);
  options.sync = !noSync;
  style.ApplyTo(font);
  settings.showPageNumbers = !noPageNumbers;
  settings.useSubfolders = !noSubfolders;
  // Each step runs only if every step before it passed, so at most one problem is printed.
  std::optional<std::string> problem = ApplyDevice(*deviceOption, device, settings);
  if (!problem) problem = values.Apply();
  if (!problem) problem = ApplyRules(app, containingOption, startingOption, settings);
  // Runs after values.Apply, so the indent value has already been converted; keepParagraphs was
  // set by its flag during the parse.
  if (!problem) problem = IndentProblem(*indentOption, settings);
  if (!problem) problem = OneFileBookProblem(settings);
  if (!problem) problem = AuthorProblem(settings);
  if (!problem) problem = ChapterPatternProblem(settings);
  if (problem) {
    std::cerr << "folio-make: " << *problem << "\n";
    parsed.exitStatus = 2;
  }
  // The result is returned on refusal too, with exitStatus set to 2 and the options filled only up
  // to the failing step.
  return parsed;
}

}  // namespace folio::cli
