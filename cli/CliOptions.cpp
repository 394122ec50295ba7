#include "cli/CliOptions.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "engine/BookDefaults.h"
#include "engine/Cp936Codec.h"

namespace folio::cli {

namespace {

// Rule texts come in as UTF-8 like the rest of the command line; the engine
// compares code page 936 bytes.
Result<std::string> RuleText(const std::string& utf8) {
  std::size_t unmappable = 0;
  std::string text = Utf8ToCp936(utf8, &unmappable);
  if (unmappable != 0) return Error{"删除规则 “" + utf8 + "” 含有 GBK 中没有的字符。"};
  if (text.empty()) return Error{"删除规则的文字不能为空。"};
  if (text.size() > kMaxRuleTextBytes) {
    return Error{"删除规则 “" + utf8 + "” 超过 " + std::to_string(kMaxRuleTextBytes) + " 字节。"};
  }
  return text;
}

// The rules in the order they stand on the command line, whichever kind.
std::optional<std::string> ApplyRules(const CLI::App& app, const CLI::Option* containing,
                                      const CLI::Option* starting, BookSettings& settings) {
  std::map<const CLI::Option*, std::size_t> used;
  for (const CLI::Option* option : app.parse_order()) {
    if (option != containing && option != starting) continue;
    if (settings.ruleCount == kMaxDeleteRules) {
      return "删除规则最多 " + std::to_string(kMaxDeleteRules) + " 条。";
    }
    const std::string& utf8 = option->results().at(used[option]++);
    const Result<std::string> text = RuleText(utf8);
    if (!text) return text.GetError().message;
    const int i = settings.ruleCount++;
    settings.ruleKinds[i] = std::string(option == starting ? kRuleKindStarts : kRuleKindContains);
    settings.ruleTexts[i] = *text;
  }
  return std::nullopt;
}

// The parser's own words are English; the user is told in Chinese what kind of
// mistake it was, with the parser's detail after it.
std::string FailureMessage(const CLI::App*, const CLI::Error& error) {
  std::string kind = "命令行有误";
  if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    kind = "缺少必需的参数";
  } else if (dynamic_cast<const CLI::ValidationError*>(&error)) {
    kind = "参数的值无效";
  } else if (dynamic_cast<const CLI::ConversionError*>(&error)) {
    kind = "参数的值不是一个有效的数";
  } else if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    kind = "有多余或不认识的参数";
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    kind = "参数后面缺少值";
  }
  return "folio-make: " + kind + "（" + error.what() + "）。用 --help 查看用法。\n";
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine parsed;
  CliOptions& options = parsed.options;
  options.settings = DefaultBookSettings();
  BookSettings& settings = options.settings;

  CLI::App app{"把小说的文字做成一张张图片（图片书籍）。", "folio-make"};
  app.failure_message(FailureMessage);
  app.set_version_flag("--version", std::string("folio-make ") + FOLIO_VERSION);
  app.add_option("INPUT", options.input, "小说的文本文件（- 表示标准输入）")->required();
  app.add_option("-o,--output", options.outputDir, "放图片的书籍文件夹")->required();
  app.add_option("--width", settings.imageWidth, "图片宽度（像素）")
      ->check(CLI::Range(kImageSizeRange.min, kImageSizeRange.max));
  app.add_option("--height", settings.imageHeight, "图片高度（像素）")
      ->check(CLI::Range(kImageSizeRange.min, kImageSizeRange.max));
  app.add_option("--font-height", settings.fontSpec.lfHeight, "字体高度（像素；负数为字符高度）");
  bool noPageNumbers = false;
  app.add_flag("--no-page-numbers", noPageNumbers, "不在图片上写页码");
  std::vector<std::string> containing, starting;
  CLI::Option* containingOption =
      app.add_option("--delete-containing", containing, "删除含有这段文字的行（可重复）")
          ->allow_extra_args(false);
  CLI::Option* startingOption =
      app.add_option("--delete-starting", starting, "删除以这段文字开始的行（可重复）")
          ->allow_extra_args(false);
  const std::map<std::string, InputEncoding> encodings{
      {"auto", InputEncoding::Auto}, {"gbk", InputEncoding::Gbk}, {"utf-8", InputEncoding::Utf8}};
  app.add_option("--encoding", options.encoding, "输入的编码：auto、gbk 或 utf-8")
      ->transform(CLI::CheckedTransformer(encodings, CLI::ignore_case))
      ->option_text("auto|gbk|utf-8");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end with 0; every mistake with the usual usage status.
    parsed.exitStatus = app.exit(error) == 0 ? 0 : 2;
    return parsed;
  }
  settings.showPageNumbers = !noPageNumbers;
  if (const auto problem = ApplyRules(app, containingOption, startingOption, settings)) {
    std::cerr << "folio-make: " << *problem << "\n";
    parsed.exitStatus = 2;
  }
  return parsed;
}

}  // namespace folio::cli
