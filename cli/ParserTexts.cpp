#include "cli/ParserTexts.h"

#include <cctype>

namespace folio::cli {

namespace {

// How the option is written with its value: "--width N", "INPUT".
std::string Usage(const CLI::Option& option) {
  const std::string& value = option.get_option_text();
  if (option.get_positional() || value.empty()) return option.get_name();
  return option.get_name() + " " + value;
}

bool LooksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

// Options nobody knows. Every other word is a novel.
std::string LeftOver(const std::vector<std::string>& words) {
  std::string unknown;
  for (const std::string& word : words) {
    if (word == "--") break;
    if (LooksLikeOption(word)) unknown += "“" + word + "”";
  }
  return unknown.empty() ? "" : "不认识的选项" + unknown + "。";
}

std::string Missing(const CLI::App& app) {
  std::string message;
  for (const CLI::Option* option : app.get_options()) {
    if (!option->get_required() || option->count() != 0) continue;
    message += "缺少必需的参数 " + Usage(*option) + "：" + option->get_description() + "。";
  }
  return message.empty() ? "缺少必需的参数。" : message;
}

// The parser stops at the option whose value is missing, which is always
// the last word: it takes any word after an option as its value. A word of
// short options ("-qo") ends with the one that wants the value.
const CLI::Option* OptionOfLastWord(const CLI::App& app, const std::vector<std::string>& words) {
  if (words.empty() || !LooksLikeOption(words.back())) return nullptr;
  const std::string& word = words.back();
  const std::string name =
      word.starts_with("--") ? word.substr(0, word.find('=')) : "-" + word.substr(word.size() - 1);
  return app.get_option_no_throw(name);
}

std::string NoValue(const CLI::App& app, const std::vector<std::string>& words) {
  const CLI::Option* option = OptionOfLastWord(app, words);
  if (!option) return "参数后面缺少值。";
  return "参数后面缺少值：选项 " + option->get_name() + " 后面要写出它的值，例如 " +
         Usage(*option) + "。";
}

bool IsWholeWord(const std::string& text, std::size_t at, std::size_t length) {
  const auto partOfName = [&](std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    return std::isalnum(c) || c == '-' || c == '_';
  };
  return (at == 0 || !partOfName(at - 1)) &&
         (at + length == text.size() || !partOfName(at + length));
}

// The option a refused value belongs to: the parser names it in its
// message, by the same name it gives the option.
const CLI::Option* OptionNamedIn(const CLI::App& app, const std::string& text) {
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name();
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      if (IsWholeWord(text, at, name.size())) return option;
    }
  }
  return nullptr;
}

std::string BadValue(const CLI::App& app, const CLI::Error& error) {
  const CLI::Option* option = OptionNamedIn(app, error.what());
  if (!option) return "参数的值无效。";
  const std::string typed = option->results().empty() ? "" : option->results().back();
  if (option->get_expected_max() == 0) {
    return "参数的值无效：开关 " + option->get_name() + " 不带值，不能写成“" + option->get_name() +
           "=" + typed + "”。";
  }
  std::string message = "参数的值无效：选项 " + option->get_name() + " 不接受“" + typed + "”";
  if (!option->get_option_text().empty()) message += "，应写成 " + Usage(*option);
  return message + "。";
}

// After an option the parser writes its own English words (the value's
// type, "REQUIRED"); every option here says what it takes in its own text,
// and the usage line shows the novel is needed.
class ChineseFormatter : public CLI::Formatter {
 public:
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string& value = option->get_option_text();
    return value.empty() ? "" : " " + value;
  }
};

}  // namespace

void UseChineseHelp(CLI::App& app) {
  app.option_defaults()->group("选项");
  const auto formatter = std::make_shared<ChineseFormatter>();
  formatter->label("Usage", "用法");
  formatter->label("OPTIONS", "选项");
  formatter->label("Positionals", "参数");
  app.formatter(formatter);
}

std::string ParseFailureMessage(const CLI::App& app, const CLI::ParseError& error,
                                const std::vector<std::string>& arguments) {
  std::string message;
  if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
    message = LeftOver(app.remaining());
  } else if (dynamic_cast<const CLI::RequiredError*>(&error)) {
    message = Missing(app);
  } else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
    message = NoValue(app, arguments);
  } else if (dynamic_cast<const CLI::ValidationError*>(&error) ||
             dynamic_cast<const CLI::ConversionError*>(&error)) {
    message = BadValue(app, error);
  }
  if (message.empty()) message = "命令行有误。";
  return message + kSeeHelp;
}

}  // namespace folio::cli
