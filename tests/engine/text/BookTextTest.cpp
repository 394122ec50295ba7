#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/settings/BookDefaults.h"
#include "engine/text/BookText.h"
#include "engine/text/TextLineSource.h"

namespace folio {
namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const std::string& text) {
  const TextLineSource source(text);
  Lines lines;
  for (std::int32_t i = 0; i < source.LineCount(); ++i) lines.push_back(source.Line(i));
  return lines;
}

TEST(TextLineSource, SplitsAtEveryKindOfLineBreak) {
  EXPECT_EQ(LinesOf(""), Lines{""});
  EXPECT_EQ(LinesOf("a"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(LinesOf("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  EXPECT_EQ(LinesOf("\r\r\n\n"), (Lines{"", "", "", ""}));
  EXPECT_EQ(LinesOf(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3), ""}));
}

// Line starts are kept only now and then, so a line far into the text is
// found by walking from the nearest one: the same lines in any order.
TEST(TextLineSource, FindsEveryLineOfALongTextInAnyOrder) {
  std::string text;
  Lines expected;
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 100; ++i) {
    expected.push_back(std::string(std::size_t(i % 7), char('a' + i % 26)));
    text += expected.back() + breaks[i % 3];
  }
  expected.push_back("");
  const TextLineSource source(text);
  ASSERT_EQ(source.LineCount(), 101);
  std::string buffer;
  for (std::int32_t i = 100; i >= 0; --i) {
    EXPECT_EQ(source.Line(i), expected[std::size_t(i)]) << i;
    EXPECT_EQ(source.Read(i, buffer), expected[std::size_t(i)]) << i;
  }
  EXPECT_THROW(source.Line(101), std::out_of_range);
}

TEST(BookText, JoinsPreparedLinesWithNothingBetween) {
  BookSettings settings = DefaultBookSettings();
  settings.rules = {{std::string(kRuleKindContains), "drop"}};
  const TextLineSource lines("ab\r\n\r\ndrop me\r\n\t\t\r\nc\r\n");
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  const std::string bookText =
      BuildBookText(lines, settings, [&](std::int32_t line, std::int32_t count) {
        progress.push_back({line, count});
      });
  EXPECT_EQ(bookText, "abc ");
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.front(), std::make_pair(0, 6));
  EXPECT_EQ(progress.back(), std::make_pair(5, 6));
}

}  // namespace
}  // namespace folio
