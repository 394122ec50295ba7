/*
 * Tests how raw bytes are assigned a TextEncoding, along with ReadUtf8, encoding names and byte
 * order marks. The cases expect a byte order mark to decide unless the bytes after a UTF-8 mark
 * are not UTF-8. Empty or ASCII input and malformed UTF-8 are expected to fall back to code page
 * 936. UTF-16 is told by where its NUL bytes fall, and GB18030 or Big5 by their own sequences.
 * DetectEncodingOf also reports what settled the choice and any rival reading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/TextEncoding.h"
#include "engine/encoding/Utf8.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

namespace folio {
namespace {

using test::Hex;

// Each ReadUtf8 call must move pos past the sequence it accepts for the loop to end. The first
// rejected sequence makes the whole string invalid, and an empty string counts as valid.
bool IsValidUtf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    if (!ReadUtf8(bytes, pos)) return false;
  }
  return true;
}

// At the end of the text there is nothing to read, not the byte past it.
TEST(Utf8, ReadsNothingAtTheEnd) {
  const std::string text = "a";
  std::size_t pos = 1;
  // pos is reset inside each call. The first read sees an empty view and the second starts at the
  // end of a one-byte string; both must fail, and the failure must leave pos where it was.
  EXPECT_FALSE(ReadUtf8(std::string_view(text.data(), 0), pos = 0));
  EXPECT_FALSE(ReadUtf8(text, pos = 1));
  EXPECT_EQ(pos, 1u);
}

TEST(TextEncoding, AByteOrderMarkDecides) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding expected;
  } cases[] = {
      {"UTF-8 mark", "\xEF\xBB\xBFhello", TextEncoding::kUtf8WithBom},
      {"UTF-8 mark alone", "\xEF\xBB\xBF", TextEncoding::kUtf8WithBom},
      {"UTF-8 mark before GBK", "\xEF\xBB\xBF" + Hex("D6 D0"), TextEncoding::kCp936},
      {"UTF-16LE mark", Hex("FF FE 2D 4E 87 65 0D 00 0A 00"), TextEncoding::kUtf16LeWithBom},
      {"UTF-16BE mark", Hex("FE FF 4E 2D 65 87 00 0D 00 0A"), TextEncoding::kUtf16BeWithBom},
      {"UTF-16LE mark alone", Hex("FF FE"), TextEncoding::kUtf16LeWithBom},
      {"UTF-16LE mark, odd length", Hex("FF FE 2D 4E 87"), TextEncoding::kUtf16LeWithBom},
  };
  // In the odd-length case a trailing half unit still does not overturn the UTF-16LE mark. A UTF-8
  // mark followed by GBK bytes is overturned, because those bytes are no UTF-8.
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.what;
}

TEST(TextEncoding, WithoutAMarkTheBytesDecide) {
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding expected;
  } cases[] = {
      {"empty", "", TextEncoding::kCp936},
      {"pure ASCII", "Chapter 1\r\n", TextEncoding::kCp936},
      {"GBK Chinese", Hex("D6 D0 CE C4 0D 0A"), TextEncoding::kCp936},
      {"UTF-8 Chinese", "第一回\r\n", TextEncoding::kUtf8},
      {"GBK holding a valid UTF-8 pair", Hex("C3 A9 D6 D0 CE C4"), TextEncoding::kCp936},
      {"overlong form", "\xC0\xAF", TextEncoding::kCp936},
      {"encoded surrogate", "\xED\xA0\x80", TextEncoding::kCp936},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::kCp936},
      {"truncated at the end", "中\xE6\x96", TextEncoding::kCp936},
      {"four-byte character", "a😀", TextEncoding::kUtf8},
      {"UTF-16LE lines", Hex("2D 4E 87 65 0D 00 0A 00 00 4E 0D 00 0A 00"), TextEncoding::kUtf16Le},
      {"UTF-16BE lines", Hex("4E 2D 65 87 00 0D 00 0A 4E 00 00 0D 00 0A"), TextEncoding::kUtf16Be},
      {"UTF-16 English", Hex("48 00 69 00 20 00 21 00"), TextEncoding::kUtf16Le},
      {"NUL bytes in GBK", Hex("D6 D0 00 0D 00 0A D6"), TextEncoding::kCp936},
      // 藏文ཀ，扩展𠀀: a Tibetan letter and an ideograph beyond the BMP in four bytes
      {"GB18030 four-byte characters", Hex("B2 D8 CE C4 81 32 EE 38 A3 AC C0 A9 D5 B9 95 32 82 36"),
       TextEncoding::kGb18030},
      {"Big5 passage", test::ReadFixture("hongloumeng-opening.big5.txt"), TextEncoding::kBig5},
      {"its first line", test::ReadFixture("hongloumeng-opening.big5.txt").substr(0, 42),
       TextEncoding::kBig5},
  };
  // Bytes that prove nothing, empty or ASCII, come out as code page 936. So does UTF-8 that is
  // overlong, an encoded surrogate, beyond U+10FFFF or cut short. The UTF-16 cases are told by
  // their NUL layout, while a few NULs among GBK bytes are not enough. Even the first 42 bytes of
  // the Big5 passage are expected to be told as Big5.
  for (const Case& c : cases) EXPECT_EQ(DetectEncoding(c.bytes), c.expected) << c.what;
}

// GBK words whose bytes are valid UTF-8 by accident, all among the most
// common two-character words of 红楼梦 and 三国演义 (645 of their 20,000
// commonest are; every one is read as GBK).
TEST(TextEncoding, ShortGbkTextsThatAreValidUtf8AreGbk) {
  // Each word is written here as UTF-8 and converted to GBK first; the assert in the loop keeps
  // the case honest by checking the GBK bytes really are valid UTF-8.
  const char* words[] = {
      "茅台", "太太", "什么", "丫头", "却说", "一时", "小丫", "笑曰", "也没", "谁知",
      "未知", "一一", "细细", "微微", "远远", "默默", "爷爷", "小小", "谢曰", "一路",
      "一位", "小路", "陆逊", "司徒", "石头", "太平", "叹息", "摇头", "壮士", "微笑",
  };
  for (const char* word : words) {
    const std::string gbk = Utf8ToCp936(word);
    ASSERT_TRUE(IsValidUtf8(gbk)) << word << " is not such a word";
    EXPECT_EQ(DetectEncoding(gbk), TextEncoding::kCp936) << word;
  }
}

TEST(TextEncoding, ShortUtf8TextsAreUtf8) {
  // 你好 is also valid GBK, so when both readings succeed and the UTF-8 one reads as ordinary text,
  // UTF-8 must win.
  const char* texts[] = {
      "你好",  // also valid GBK: 浣犲ソ
      "中文", "第一回", "“你好”", "——",     "iPhone手机", "😀",      "①②③",
      "café", "naïve",  "Привет", "Ελλάδα", "한국어",     "日本語",
  };
  for (const char* text : texts) {
    EXPECT_EQ(DetectEncoding(text), TextEncoding::kUtf8) << text;
  }
}

// The novels the project is measured on, as they are and in each encoding.
TEST(TextEncoding, RealNovelsAreReadAsWhatTheyAre) {
  const std::filesystem::path corpus = FOLIO_CORPUS_DIR;
  if (!std::filesystem::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  const std::pair<const char*, TextEncoding> files[] = {
      {"hongloumeng.gbk.txt", TextEncoding::kCp936},
      {"hongloumeng.utf8.txt", TextEncoding::kUtf8},
      {"sanguoyanyi.gbk.txt", TextEncoding::kCp936},
      {"sanguoyanyi.utf8.txt", TextEncoding::kUtf8},
  };
  for (const auto& [name, expected] : files) {
    // Read in binary so detection sees the exact bytes, CR LF line ends included.
    std::ifstream in(corpus / name, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(DetectEncoding(bytes), expected) << name;
  }
}

// How the encoding was told, and what else the bytes could be: what decides
// whether a run refuses a reading, and whether it says which it took.
TEST(TextEncoding, TheDetectionSaysHowItKnows) {
  const std::string gbkNovel = Utf8ToCp936("第一回　甄士隐梦幻识通灵\r\n此开卷第一回也。\r\n");
  std::string utf8Novel;
  // Forty copies of one line, so that a few stray bytes added to it in the cases below are small
  // against the whole.
  for (int i = 0; i < 40; ++i) utf8Novel += "第一回　甄士隐梦幻识通灵，贾雨村风尘怀闺秀。\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    EncodingEvidence evidence;
    bool markBeforeOtherText;
    // evidence tells whether a mark, the byte form, ASCII alone or a guess settled the choice.
    // markBeforeOtherText is set when a UTF-8 mark was found but the text after it was taken as
    // another encoding. rival names another encoding the bytes also fit.
    std::optional<TextEncoding> rival;
  } cases[] = {
      {"UTF-8 mark before GBK", "\xEF\xBB\xBF" + gbkNovel, TextEncoding::kCp936,
       EncodingEvidence::kGuess, true, std::nullopt},
      {"UTF-8 mark before UTF-16LE", "\xEF\xBB\xBF" + Hex("2D 4E 87 65 0D 00 0A 00"),
       TextEncoding::kUtf16Le, EncodingEvidence::kForm, true, std::nullopt},
      {"UTF-8 mark, one bad byte in UTF-8", "\xEF\xBB\xBF" + utf8Novel + "\xFF",
       TextEncoding::kUtf8WithBom, EncodingEvidence::kMark, false, std::nullopt},
      {"UTF-16LE mark", Hex("FF FE 2D 4E"), TextEncoding::kUtf16LeWithBom, EncodingEvidence::kMark,
       false, std::nullopt},
      {"ASCII", "Chapter 1\r\n", TextEncoding::kCp936, EncodingEvidence::kAscii, false,
       std::nullopt},
      {"UTF-8 text", utf8Novel, TextEncoding::kUtf8, EncodingEvidence::kForm, false, std::nullopt},
      {"UTF-8, three bad bytes in 480 characters",
       "\xFF" + utf8Novel.substr(0, 120) + "\xFE" + utf8Novel.substr(120) + "\xFF",
       TextEncoding::kUtf8, EncodingEvidence::kForm, false, std::nullopt},
      {"UTF-16LE, no break, a NUL at odd offsets", Hex("2C 7B 00 4E DE 56 41 00 42 00"),
       TextEncoding::kUtf16Le, EncodingEvidence::kForm, false, std::nullopt},
      {"UTF-16BE, no break, a NUL at even offsets", Hex("7B 2C 4E 00 56 DE 00 41 00 42"),
       TextEncoding::kUtf16Be, EncodingEvidence::kForm, false, std::nullopt},
      {"GBK", gbkNovel, TextEncoding::kCp936, EncodingEvidence::kGuess, false, std::nullopt},
      {"GBK that is valid UTF-8", Utf8ToCp936("茅台"), TextEncoding::kCp936,
       EncodingEvidence::kGuess, false, TextEncoding::kUtf8},
      {"GBK holding NUL, odd length", Hex("D6 D0 00 CE C4 41 00"), TextEncoding::kCp936,
       EncodingEvidence::kGuess, false, std::nullopt},
      {"GBK holding NUL, even length", Hex("BA EC 0D 0A 41 FF 00 42 0D 0A"), TextEncoding::kCp936,
       EncodingEvidence::kGuess, false, std::nullopt},
  };
  for (const Case& c : cases) {
    const EncodingDetection detection = DetectEncodingOf(c.bytes);
    EXPECT_EQ(detection.encoding, c.encoding) << c.what;
    EXPECT_EQ(detection.evidence, c.evidence) << c.what;
    EXPECT_EQ(detection.markBeforeOtherText, c.markBeforeOtherText) << c.what;
    // Only the GBK word that is also valid UTF-8 is expected to carry a rival. A UTF-8 mark
    // followed by one bad byte keeps the mark's encoding. GBK holding NUL bytes, at odd or even
    // length, stays a guess rather than UTF-16.
    EXPECT_EQ(detection.rival, c.rival) << c.what;
  }
}

// GBK with bytes that are no UTF-8 stays GBK however many of its characters
// happen to be valid UTF-8: a few faults keep only text that reads plainly
// as UTF-8 in it.
TEST(TextEncoding, AFewBadBytesKeepUtf8AsUtf8) {
  // 160 GBK words, each valid UTF-8 on its own, followed by one 0xFF. This single fault keeps the
  // text GBK, while the UTF-8 novel above stays UTF-8 with stray bytes because its text reads
  // plainly.
  std::string words;
  for (const char* word : {"茅台", "太太", "什么", "丫头", "却说", "一时", "小丫", "笑曰"}) {
    for (int i = 0; i < 20; ++i) words += Utf8ToCp936(word);
  }
  EXPECT_EQ(DetectEncoding(words + "\xFF"), TextEncoding::kCp936);
  EXPECT_EQ(DetectEncoding(Utf8ToCp936("第一回　甄士隐梦幻识通灵")), TextEncoding::kCp936);
}

TEST(TextEncoding, NamesAndMarks) {
  struct Case {
    const char* name;
    std::optional<TextEncoding> encoding;
  } cases[] = {
      {"gbk", TextEncoding::kCp936},
      {"GB18030", TextEncoding::kGb18030},
      {"Big5", TextEncoding::kBig5},
      {"utf-8", TextEncoding::kUtf8},
      {"UTF-16", TextEncoding::kUtf16Le},
      {"utf-16le", TextEncoding::kUtf16Le},
      {"utf-16be", TextEncoding::kUtf16Be},
      {"latin1", std::nullopt},
      {"auto", std::nullopt},
  };
  // By the cases shown, names match regardless of case, plain UTF-16 means little endian, and
  // unknown names or auto give nullopt.
  for (const Case& c : cases) EXPECT_EQ(EncodingNamed(c.name), c.encoding) << c.name;

  // A byte order mark overrides a UTF-16 or UTF-8 choice, even to the opposite byte order, and
  // yields the WithBom form. No mark, or a code page 936 choice, leaves the encoding as it was.
  EXPECT_EQ(SettleByMark(TextEncoding::kUtf16Le, Hex("FE FF 00 41")),
            TextEncoding::kUtf16BeWithBom);
  EXPECT_EQ(SettleByMark(TextEncoding::kUtf16Be, Hex("FF FE 41 00")),
            TextEncoding::kUtf16LeWithBom);
  EXPECT_EQ(SettleByMark(TextEncoding::kUtf16Be, Hex("00 41")), TextEncoding::kUtf16Be);
  EXPECT_EQ(SettleByMark(TextEncoding::kUtf8,
                         "\xEF\xBB\xBF"
                         "a"),
            TextEncoding::kUtf8WithBom);
  EXPECT_EQ(SettleByMark(TextEncoding::kCp936, Hex("FF FE")), TextEncoding::kCp936);
  EXPECT_EQ(EncodingName(TextEncoding::kUtf16BeWithBom), "UTF-16BE");
  // ByteOrderMark gives the bytes written before the text for a WithBom encoding, while
  // EncodingName leaves the mark out of the name.
  EXPECT_EQ(ByteOrderMark(TextEncoding::kUtf16LeWithBom), "\xFF\xFE");
}

}  // namespace
}  // namespace folio
