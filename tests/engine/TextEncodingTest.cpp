/*
 * Checks which encoding DetectEncoding picks for a novel's raw bytes. UTF-8 is chosen only when
 * every sequence is well-formed UTF-8 and some byte lies outside ASCII. A leading byte-order mark
 * before valid text gives UTF-8 with a mark. Anything else, empty and pure ASCII text included, is
 * taken as code page 936.
 */
#include <gtest/gtest.h>

#include "engine/TextEncoding.h"
#include "support/Bytes.h"

namespace folio {
namespace {

TEST(TextEncoding, DetectsUtf8OnlyWhenTheWholeTextIsValidAndNotPlainAscii) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding expected;
  } cases[] = {
      {"empty", "", TextEncoding::Cp936},
      {"byte-order mark", "\xEF\xBB\xBFhello", TextEncoding::Utf8WithBom},
      {"byte-order mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8WithBom},
      {"byte-order mark before GBK", "\xEF\xBB\xBF" + test::Hex("D6 D0"), TextEncoding::Cp936},
      {"pure ASCII", "Chapter 1\r\n", TextEncoding::Cp936},
      {"GBK Chinese", test::Hex("D6 D0 CE C4 0D 0A"), TextEncoding::Cp936},
      {"UTF-8 Chinese", "第一回\r\n", TextEncoding::Utf8},
      {"GBK holding a valid UTF-8 pair", test::Hex("C3 A9 D6 D0 CE C4"), TextEncoding::Cp936},
      {"overlong form", "\xC0\xAF", TextEncoding::Cp936},
      {"encoded surrogate", "\xED\xA0\x80", TextEncoding::Cp936},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Cp936},
      {"truncated at the end", "中\xE6\x96", TextEncoding::Cp936},
      {"four-byte character", "a😀", TextEncoding::Utf8},
  };
  // Each case's description travels with its failure, so a wrong case is named among the rest.
  for (const Case& c : cases) {
    EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace folio
