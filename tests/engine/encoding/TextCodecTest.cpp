/*
 * Tests DecodeText and EncodeText for each TextEncoding. Sample bytes must decode to the expected
 * text with no invalid count and encode back to the same bytes. A real Big5 passage must match its
 * UTF-8 twin. Each undecodable sequence must give one U+FFFD counted in invalid. Each character an
 * encoding lacks must give one question mark counted in unmappable.
 */
#include <gtest/gtest.h>

#include "engine/encoding/TextCodec.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

namespace folio {
namespace {

using test::Hex;
using test::ToHex;

// Reads the UTF-8 twin through DecodeText itself, so both sides of the Big5 comparison come from
// the codec under test.
std::u16string FromUtf8(std::string_view utf8) {
  return DecodeText(utf8, TextEncoding::kUtf8).text;
}

// Every encoding reads its bytes as the characters they are and writes the
// same bytes back.
TEST(TextCodec, ReadsEachEncodingAndWritesTheSameBytes) {
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"GBK", TextEncoding::kCp936, Hex("D6 D0 CE C4 0D 0A 80"), u"中文\r\n€"},
      {"GB18030", TextEncoding::kGb18030, Hex("D6 D0 95 32 82 36"), u"中𠀀"},
      {"Big5", TextEncoding::kBig5, Hex("A4 A4 A4 E5 A1 40 A3 E1"), u"中文　€"},
      {"UTF-8", TextEncoding::kUtf8, "中文", u"中文"},
      {"UTF-8 with mark", TextEncoding::kUtf8WithBom, "\xEF\xBB\xBF中", u"中"},
      {"UTF-16LE", TextEncoding::kUtf16Le, Hex("2D 4E 3D D8 00 DE"), u"中😀"},
      {"UTF-16LE with mark", TextEncoding::kUtf16LeWithBom, Hex("FF FE 2D 4E FF FE"), u"中\uFEFF"},
      {"UTF-16BE", TextEncoding::kUtf16Be, Hex("4E 2D 00 0A"), u"中\n"},
      {"UTF-16BE with mark", TextEncoding::kUtf16BeWithBom, Hex("FE FF 4E 2D"), u"中"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In the UTF-16LE case with a mark, only the leading FF FE belongs to the encoding; the second
    // FF FE stays in the text as U+FEFF and is written back.
    const DecodedText decoded = DecodeText(c.bytes, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.invalid, 0u);
    std::size_t unmappable = 0;
    EXPECT_EQ(ToHex(EncodeText(decoded.text, c.encoding, &unmappable)), ToHex(c.bytes));
    EXPECT_EQ(unmappable, 0u);
  }
}

TEST(TextCodec, ReadsARealBig5Passage) {
  const std::string big5 = test::ReadFixture("hongloumeng-opening.big5.txt");
  const std::string utf8 = test::ReadFixture("hongloumeng-opening.utf8.txt");
  ASSERT_FALSE(big5.empty());
  const DecodedText decoded = DecodeText(big5, TextEncoding::kBig5);
  EXPECT_EQ(decoded.text, FromUtf8(utf8));
  EXPECT_EQ(decoded.invalid, 0u);
  // The passage must come back byte for byte, so no character in it may be written in a different
  // Big5 form.
  EXPECT_EQ(EncodeText(decoded.text, TextEncoding::kBig5), big5);
}

TEST(TextCodec, EachSequenceThatIsNoCharacterIsOneReplacement) {
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string bytes;
    std::u16string text;
    std::size_t invalid;
  } cases[] = {
      {"Big5 lead byte before a line end", TextEncoding::kBig5, Hex("A4 0D 0A A4 A4"),
       u"\uFFFD\r\n中", 1},
      {"UTF-16 of an odd length", TextEncoding::kUtf16Le, Hex("2D 4E 41"), u"中\uFFFD", 1},
      {"UTF-16 lone surrogate", TextEncoding::kUtf16Be, Hex("D8 00 00 41 DC 00"), u"\uFFFDA\uFFFD",
       2},
      {"GBK read as UTF-8", TextEncoding::kUtf8, Hex("D6 D0 61"), u"\uFFFD\uFFFDa", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedText decoded = DecodeText(c.bytes, c.encoding);
    // In the UTF-16BE case, D8 00 is a high surrogate followed by 00 41, which is no low one. DC
    // 00 is a low surrogate with nothing before it. Each is one U+FFFD, and the A between them
    // survives.
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.invalid, c.invalid);
  }
}

TEST(TextCodec, CharactersAnEncodingLacksAreOneQuestionMarkEach) {
  std::size_t unmappable = 0;
  // 红 gives one question mark here. The emoji, two UTF-16 units beyond the BMP, gives only one
  // more, so unmappable counts characters, not units.
  EXPECT_EQ(EncodeText(u"红😀中", TextEncoding::kBig5, &unmappable), "??" + Hex("A4 A4"));
  EXPECT_EQ(unmappable, 2u);
  unmappable = 0;
  EXPECT_EQ(ToHex(EncodeText(u"a\xDC00", TextEncoding::kUtf16Le, &unmappable)), "61 00 3F 00");
  EXPECT_EQ(unmappable, 1u);
  unmappable = 0;
  // The lone high surrogate is followed by b, which is no low surrogate, so only the surrogate is
  // replaced and b is still written.
  EXPECT_EQ(EncodeText(u"a\xD800"
                       u"b",
                       TextEncoding::kBig5, &unmappable),
            "a?b")
      << "a lone surrogate takes nothing after it along";
  EXPECT_EQ(unmappable, 1u);
}

}  // namespace
}  // namespace folio
