#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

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

// The line after the last one read is found from where that one ended:
// orders that go on, step back, jump over lines or read one line again, from
// one thread or several at once, give the same lines.
TEST(TextLineSource, ReadsTheSameLinesWhateverCameBefore) {
  std::string text;
  Lines expected;
  const char* breaks[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < 200; ++i) {
    expected.push_back(std::string(std::size_t(i % 5), char('a' + i % 26)));
    text += expected.back() + breaks[i % 3];
  }
  expected.push_back("z");
  text += "z";
  const TextLineSource source(text);
  ASSERT_EQ(source.LineCount(), 201);

  using Order = std::vector<std::int32_t>;
  Order forward, steps, jumps, again;
  for (std::int32_t i = 0; i <= 200; ++i) forward.push_back(i);
  for (std::int32_t i = 1; i <= 200; i += 3) steps.insert(steps.end(), {i, i - 1});
  for (std::int32_t i = 0; i < 200; i += 17) jumps.insert(jumps.end(), {i, 200 - i, i + 1});
  for (std::int32_t i = 0; i <= 200; ++i) again.insert(again.end(), {i, i});
  const Order* orders[] = {&forward, &steps, &jumps, &again};
  const auto readsAll = [&](const Order& order) {
    std::string buffer;
    for (const std::int32_t i : order) {
      if (source.Read(i, buffer) != expected[std::size_t(i)]) return false;
    }
    return true;
  };
  for (std::size_t t = 0; t < std::size(orders); ++t) EXPECT_TRUE(readsAll(*orders[t])) << t;

  std::vector<int> agreed(std::size(orders));
  {
    std::vector<std::jthread> readers;
    for (std::size_t t = 0; t < std::size(orders); ++t) {
      readers.emplace_back([&, t] {
        for (int round = 0; round < 50; ++round) agreed[t] += readsAll(*orders[t]);
      });
    }
  }
  EXPECT_EQ(agreed, std::vector<int>(std::size(orders), 50));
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
