/*
 * Checks IsPlainlyText on UTF-8 samples. Real words count as text: Chinese, punctuation beyond
 * Latin-1, an emoji, and accented Latin, pinyin or Cyrillic words, even when the sample is cut
 * inside a character. Several false cases are GBK words whose bytes happen to decode as UTF-8. So
 * do ASCII alone, one or two letters, Latin-1 signs, combining or modifier marks, mixed scripts,
 * C1 controls, private use and planes beyond ordinary text.
 */
#include <gtest/gtest.h>

#include "engine/encoding/PlainlyText.h"

namespace folio {
namespace {

TEST(PlainlyText, TellsTextFromBytesThatHappenToBeUtf8) {
  struct Case {
    const char* why;
    const char* utf8;
    bool plain;
  } cases[] = {
      {"Chinese", "第一回　甄士隐梦幻识通灵", true},
      {"punctuation beyond Latin-1", "——", true},
      {"an emoji", "a😀", true},
      {"a Latin word with an accent", "café", true},
      {"pinyin", "nǐ hǎo", true},
      {"a Cyrillic word", "мир", true},
      {"the end of a sample cuts a character", "中文\xE6\x96", true},
      {"ASCII alone shows nothing", "Chapter 1", false},
      {"a letter alone is no word", "é", false},
      {"nor are two", "лл", false},
      {"Latin-1 signs alone", "©¥", false},
      {"a combining mark (茅台 in GBK)", "é\xCC\xA8", false},
      {"a phonetic modifier (什么 in GBK)", "ʲô", false},
      {"two scripts in one word (丫头 in GBK)", "Ѿͷ", false},
      {"a C1 control", "中\xC2\x85", false},
      {"private use", "中\xEE\x80\x80", false},
      {"a rare ideograph shows nothing", "\xF0\xA0\x80\x80", false},
      {"beyond the planes of text", "\xF3\xB0\x80\x80", false},
  };
  // Each case's why is streamed on failure, so a failing sample is named rather than shown as raw
  // UTF-8.
  for (const Case& c : cases) EXPECT_EQ(IsPlainlyText(c.utf8), c.plain) << c.why;
}

}  // namespace
}  // namespace folio
