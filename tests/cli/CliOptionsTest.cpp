#include <gtest/gtest.h>

#include "cli/CliOptions.h"
#include "engine/BookDefaults.h"

namespace folio::cli {
namespace {

ParsedCommandLine Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "folio-make");
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CliOptions, StartsFromTheWizardDefaults) {
  const ParsedCommandLine parsed = Parse({"novel.txt", "-o", "book"});
  ASSERT_FALSE(parsed.exitStatus);
  EXPECT_EQ(parsed.options.input, "novel.txt");
  EXPECT_EQ(parsed.options.outputDir, "book");
  EXPECT_EQ(parsed.options.settings.fontSpec, DefaultFontSpec());
  EXPECT_EQ(parsed.options.settings.imageWidth, 176);
  EXPECT_TRUE(parsed.options.settings.showPageNumbers);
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
  EXPECT_EQ(parsed.options.encoding, InputEncoding::Utf8);
}

TEST(CliOptions, RefusesWhatTheWizardWouldRefuse) {
  std::vector<std::string> tooManyRules{"in", "-o", "out"};
  for (int i = 0; i <= kMaxDeleteRules; ++i) {
    tooManyRules.push_back("--delete-containing");
    tooManyRules.push_back("rule" + std::to_string(i));
  }
  const std::vector<std::vector<std::string>> refused = {
      {"in"},  // no book folder
      {"in", "-o", "out", "--width", "19"},
      {"in", "-o", "out", "--height", "2001"},
      {"in", "-o", "out", "--delete-containing", ""},
      {"in", "-o", "out", "--delete-starting", "ก"},  // not in code page 936
      {"in", "-o", "out", "--delete-starting", std::string(256, 'x')},
      {"in", "-o", "out", "--encoding", "latin1"},
      tooManyRules,
  };
  for (const auto& arguments : refused) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const ParsedCommandLine parsed = Parse(arguments);
    testing::internal::GetCapturedStdout();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(parsed.exitStatus) << arguments.back();
    EXPECT_EQ(*parsed.exitStatus, 2) << arguments.back();
    EXPECT_FALSE(told.empty()) << arguments.back();
  }
}

TEST(InputText, ConvertsUtf8AndKeepsGbkBytes) {
  EXPECT_EQ(ToCp936("\xEF\xBB\xBF中", InputEncoding::Auto).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("中", InputEncoding::Auto).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("\xD6\xD0", InputEncoding::Auto).cp936, "\xD6\xD0");
  EXPECT_EQ(ToCp936("\xC3\xA9", InputEncoding::Gbk).cp936, "\xC3\xA9") << "forced GBK";
  const InputText forced = ToCp936("\xD6\xD0", InputEncoding::Utf8);
  EXPECT_EQ(forced.cp936, "??");
  EXPECT_EQ(forced.unmappable, 2u);
}

}  // namespace
}  // namespace folio::cli
