#include <gtest/gtest.h>
#include <iconv.h>

#include <random>

#include "engine/encoding/Cp936Codec.h"
#include "support/Bytes.h"

namespace folio {
namespace {

using test::Hex;
using test::ToHex;

void ExpectRoundTrip(const std::string& bytes) {
  EXPECT_EQ(ToHex(Utf16ToCp936(Cp936ToUtf16(bytes))), ToHex(bytes));
  EXPECT_EQ(ToHex(Utf8ToCp936(Cp936ToUtf8(bytes))), ToHex(bytes));
}

TEST(Cp936Codec, DecodesCharactersAndEscapesWhatIsNotText) {
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"", u""},
      {"61 00 62", std::u16string(u"a\0b", 3)},
      {"D6 D0 CE C4", u"中文"},
      {"80", u"€"},
      {"81 40", u"丂"},          // trail byte below 0x80
      {"81", u"\xDC81"},         // lone lead byte at the end
      {"81 7F", u"\xDC81\x7F"},  // lead byte before a byte that cannot trail it
      {"81 30 41",
       u"\xDC81"
       u"0A"},
      {"D7 FA", u"\xDCD7\xDCFA"},  // unassigned pair stays one unit
      {"D7 FA D6 D0", u"\xDCD7\xDCFA中"},
      {"FF D6 D0", u"\xDCFF中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Cp936ToUtf16(Hex(c.bytes)), c.text);
    ExpectRoundTrip(Hex(c.bytes));
  }
}

TEST(Cp936Codec, EveryOneAndTwoByteSequenceRoundTrips) {
  for (int first = 0; first < 256; ++first) {
    const std::string single(1, static_cast<char>(first));
    ASSERT_EQ(Utf16ToCp936(Cp936ToUtf16(single)), single) << first;
    for (int second = 0; second < 256; ++second) {
      const std::string pair = single + static_cast<char>(second);
      ASSERT_EQ(Utf16ToCp936(Cp936ToUtf16(pair)), pair) << first << " " << second;
      ASSERT_EQ(Utf8ToCp936(Cp936ToUtf8(pair)), pair) << first << " " << second;
    }
  }
}

// What the C library makes of one pair of bytes alone: its UTF-16 units.
std::u16string IconvPair(iconv_t decoder, unsigned char lead, unsigned char trail) {
  char in[] = {static_cast<char>(lead), static_cast<char>(trail)};
  char16_t out[4] = {};
  char* inPos = in;
  char* outPos = reinterpret_cast<char*>(out);
  std::size_t inLeft = sizeof in, outLeft = sizeof out;
  iconv(decoder, nullptr, nullptr, nullptr, nullptr);
  if (iconv(decoder, &inPos, &inLeft, &outPos, &outLeft) == static_cast<std::size_t>(-1)) return {};
  return std::u16string(out, std::size_t(outPos - reinterpret_cast<char*>(out)) / 2);
}

// Every pair reads as the character iconv gives for it alone, unless that
// character is written back in other bytes (then the pair is escaped, so that
// it comes back as it was); every other pair is no single character.
TEST(Cp936Codec, EveryPairReadsAsTheCLibraryReadsIt) {
  const iconv_t decoder = iconv_open("UTF-16LE", "CP936");
  ASSERT_NE(decoder, reinterpret_cast<iconv_t>(-1));
  int characters = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string expected = IconvPair(decoder, lead, trail);
      const std::u16string read = Cp936ToUtf16(pair);
      if (expected.size() == 1 && expected[0] >= 0x80 && Utf16ToCp936(expected) == pair) {
        EXPECT_EQ(read, expected) << ToHex(pair);
        ++characters;
      } else {
        EXPECT_NE(read.size(), 1u) << ToHex(pair);
      }
    }
  }
  iconv_close(decoder);
  EXPECT_GT(characters, 21000) << "GBK's characters";
}

TEST(Cp936Codec, RandomBytesRoundTrip) {
  std::mt19937 random(936);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 64, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    ExpectRoundTrip(bytes);
  }
}

TEST(Cp936Codec, EscapesTravelThroughUtf8AsTheirSurrogateForm) {
  EXPECT_EQ(ToHex(Cp936ToUtf8(Hex("FF"))), "ED B3 BF");
  EXPECT_EQ(ToHex(Cp936ToUtf8(Hex("D6 D0 80"))), "E4 B8 AD E2 82 AC");
}

TEST(Cp936Codec, CharactersThatCodePage936LacksBecomeQuestionMarks) {
  struct Case {
    std::string utf8;
    const char* bytes;
    std::size_t unmappable;
  } cases[] = {
      {"中文abc", "D6 D0 CE C4 61 62 63", 0},
      {"€", "80", 0},
      {"ก", "3F", 1},                   // Thai: not in code page 936
      {"a😀b", "61 3F 62", 1},           // beyond the BMP
      {"\xE4\xB8", "3F 3F", 2},         // truncated UTF-8: each byte counts
      {"\xED\xA0\x80", "3F 3F 3F", 3},  // a surrogate that is no escape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::size_t unmappable = 0;
    EXPECT_EQ(ToHex(Utf8ToCp936(c.utf8, &unmappable)), c.bytes);
    EXPECT_EQ(unmappable, c.unmappable);
  }
  std::size_t unmappable = 1;
  EXPECT_EQ(Utf16ToCp936(u"\xD800x\xDFFF", &unmappable), "?x?");
  EXPECT_EQ(unmappable, 3u) << "counts add to what the caller had";
}

TEST(Cp936Codec, CountsWhatBytesHoldAsCodePage936) {
  struct Case {
    const char* bytes;
    Cp936Census census;
    bool clean;
  } cases[] = {
      {"", {0, 0}, true},
      {"D6 D0 CE C4 0D 0A", {4, 0}, true},
      {"80 81 40", {2, 0}, true},  // the euro sign, a GBK extension character
      {"D6 D0 FF 81", {3, 2}, false},
      {"A4 40 A4 A4", {3, 1}, false},  // Big5's 一 falls in a user-defined area
  };
  for (const Case& c : cases) {
    const Cp936Census census = CountCp936(Hex(c.bytes));
    EXPECT_EQ(census.characters, c.census.characters) << c.bytes;
    EXPECT_EQ(census.stray, c.census.stray) << c.bytes;
    EXPECT_EQ(IsCleanCp936(Hex(c.bytes)), c.clean) << c.bytes;
  }
}

// Bytes that are no character become "?" one for one, so that the rest keeps
// its place; characters, NUL and the euro sign stay.
TEST(Cp936Codec, StrayBytesBecomeQuestionMarks) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string expected;
    std::size_t replaced;
  } cases[] = {
      {"clean", Hex("D6 D0 80 41 00"), Hex("D6 D0 80 41 00"), 0},
      {"FF between characters", Hex("D6 D0 FF CE C4"), Hex("D6 D0 3F CE C4"), 1},
      {"lead byte before ASCII", Hex("D6 20 41"), Hex("3F 20 41"), 1},
      {"lead byte at the end", Hex("41 D6"), Hex("41 3F"), 1},
      {"user-defined pair", Hex("AA A1 41"), Hex("3F 3F 41"), 2},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    EXPECT_EQ(ReplaceStrayBytes(bytes), c.replaced) << c.what;
    EXPECT_EQ(bytes, c.expected) << c.what;
    std::u16string text = Cp936ToUtf16(c.bytes);
    EXPECT_EQ(ReplaceEscapes(text), c.replaced) << c.what;
    EXPECT_EQ(Utf16ToCp936(text), c.expected) << c.what;
  }
}

// 𠂀 (U+20080) ends in the unit of an escape, DC80: it is a character all
// the same, and stays whole beside an escape of its own.
TEST(Cp936Codec, TheSecondHalfOfACharacterIsNoEscape) {
  std::u16string text = u"\U00020080\xDC81";
  EXPECT_EQ(ReplaceEscapes(text), 1u);
  EXPECT_EQ(text, u"\U00020080?");
}

}  // namespace
}  // namespace folio
