/*
 * Checks how a novel's text splits into lines and how BuildBookText joins the prepared lines back
 * into one text. TextLineSource is read through LineCount and Line. BuildBookText takes that
 * source with the book settings and reports each line it handles to a callback as the line's index
 * and the line count.
 */
#include <gtest/gtest.h>

#include "engine/BookDefaults.h"
#include "engine/BookText.h"
#include "engine/TextLineSource.h"

namespace folio {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
  const TextLineSource source(text);
  std::vector<std::string> lines;
  for (std::int32_t i = 0; i < source.LineCount(); ++i) lines.push_back(source.Line(i));
  return lines;
}

TEST(TextLineSource, SplitsAtEveryKindOfLineBreak) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(LinesOf(""), Lines{""});
  EXPECT_EQ(LinesOf("a"), Lines{"a"});
  EXPECT_EQ(LinesOf("a\r\n"), (Lines{"a", ""}));
  EXPECT_EQ(LinesOf("a\r\nb\nc\rd"), (Lines{"a", "b", "c", "d"}));
  // Three breaks give four lines: a lone \r, then \r\n taken as one break, then \n, each ending an
  // empty line, with one more empty line after the last.
  EXPECT_EQ(LinesOf("\r\r\n\n"), (Lines{"", "", "", ""}));
  EXPECT_EQ(LinesOf(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3), ""}));
}

TEST(BookText, JoinsPreparedLinesWithNothingBetween) {
  BookSettings settings = DefaultBookSettings();
  settings.ruleKinds[0] = std::string(kRuleKindContains);
  settings.ruleTexts[0] = "drop";
  settings.ruleCount = 1;
  const TextLineSource lines("ab\r\n\r\ndrop me\r\n\t\t\r\nc\r\n");
  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  const std::string bookText =
      BuildBookText(lines, settings, [&](std::int32_t line, std::int32_t count) {
        progress.push_back({line, count});
      });
  EXPECT_EQ(bookText, "abc ");
  // The source has six lines, the last one empty after the final break, and the callback hears of
  // each line once, counting from 0.
  ASSERT_EQ(progress.size(), 6u);
  EXPECT_EQ(progress.front(), std::make_pair(0, 6));
  EXPECT_EQ(progress.back(), std::make_pair(5, 6));
}

}  // namespace
}  // namespace folio
