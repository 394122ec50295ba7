#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/encoding/Gb18030Codec.h"
#include "support/Bytes.h"

namespace folio {
namespace {

using test::Hex;
using test::ToHex;

std::string ReadExample() {
  std::ifstream in(std::string(FOLIO_EXAMPLES_DIR) + "/hongloumeng-1-2.gbk.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Gb18030Codec, ReadsFourByteCharactersAndWritesThemBack) {
  struct Case {
    const char* bytes;
    std::u16string text;
  } cases[] = {
      {"B2 D8 CE C4 81 32 EE 38", u"藏文ཀ"},  // U+0F40, in the BMP
      {"95 32 82 36", u"𠀀"},                 // U+20000, beyond it
      {"94 39 FC 36 0D 0A", u"😀\r\n"},
      {"81 39 EE 39 61", u"㐀a"},  // U+3400, which code page 936 lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(Gb18030ToUtf16(Hex(c.bytes)), c.text);
    EXPECT_EQ(ToHex(Utf16ToGb18030(c.text)), c.bytes);
    EXPECT_TRUE(HoldsFourByteSequences(Hex(c.bytes)));
  }
}

// What code page 936 reads stays exactly as it reads there, so a GBK novel
// taken for GB18030 makes the same book.
TEST(Gb18030Codec, CodePage936BytesComeThroughUnchanged) {
  const std::string novel = ReadExample();
  ASSERT_FALSE(novel.empty());
  EXPECT_FALSE(HoldsFourByteSequences(novel));
  EXPECT_EQ(Utf16ToGb18030(Gb18030ToUtf16(novel)), novel);
  for (const char* bytes : {"80", "A1 40", "AA A1", "FF", "81", "D7 FA"}) {
    EXPECT_EQ(ToHex(Utf16ToGb18030(Gb18030ToUtf16(Hex(bytes)))), bytes);
  }
}

TEST(Gb18030Codec, FourByteSequencesThatAreNoSuchCharacterKeepTheirBytes) {
  const char* cases[] = {
      "84 31 A5 30",     // past the BMP's sequences, before the supplementary planes'
      "FE 39 FE 39",     // past every plane
      "B0 81 30 81 30",  // B0 81 is a character: no sequence starts at 81
  };
  for (const char* bytes : cases) {
    EXPECT_EQ(ToHex(Utf16ToGb18030(Gb18030ToUtf16(Hex(bytes)))), bytes);
  }
  EXPECT_FALSE(HoldsFourByteSequences(Hex("B0 81 30 81 30")));
}

TEST(Gb18030Codec, RandomBytesRoundTrip) {
  std::mt19937 random(18030);
  const char alphabet[] = {'\x81', '\x84', '\x90', '\x95', '\xE3', '\xFE', '0', '1', '2', '9', 'a'};
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(random() % 24, '\0');
    for (char& byte : bytes) byte = alphabet[random() % sizeof alphabet];
    ASSERT_EQ(ToHex(Utf16ToGb18030(Gb18030ToUtf16(bytes))), ToHex(bytes));
  }
}

TEST(Gb18030Codec, ALoneSurrogateIsCountedAsLacking) {
  std::size_t unmappable = 0;
  EXPECT_EQ(Utf16ToGb18030(u"a\xD800"
                           u"b",
                           &unmappable),
            "a?b");
  EXPECT_EQ(unmappable, 1u);
}

}  // namespace
}  // namespace folio
