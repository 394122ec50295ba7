#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "engine/encoding/Cp936Codec.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"
#include "support/DamagedFonts.h"
#include "support/Fixtures.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using ::testing::AnyOf;
using ::testing::HasSubstr;

LogFont FontNamed(const std::string& utf8Name, std::int32_t height = -12) {
  LogFont font = DefaultFontSpec();
  font.lfFaceName = utf8Name;
  font.lfHeight = height;
  return font;
}

std::shared_ptr<const FontFace> Open(const LogFont& font) {
  auto face = FontFace::Open(font);
  EXPECT_TRUE(face) << (face ? "" : face.GetError().message);
  return face ? *face : nullptr;
}

// A folder of the test's own, removed with it.
struct TemporaryFolder {
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "folio-font-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TemporaryFolder() { fs::remove_all(path); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string file = (path / name).string();
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }

  fs::path path;
};

int InkPixels(const Glyph& glyph) {
  int ink = 0;
  for (std::uint8_t level : glyph.coverage) ink += level != 0;
  return ink;
}

TEST(FontFace, FaceNamesFindTheMatchingChineseStyle) {
  const auto song = AnyOf("WenQuanYi Bitmap Song", "Noto Serif CJK SC");
  const auto hei = AnyOf("Noto Sans CJK SC");
  for (const char* name :
       {"宋体", "新宋体", "SimSun", "NSimSun", "没有这种字体", "NoSuchFace", ""}) {
    const auto face = Open(FontNamed(name));
    ASSERT_TRUE(face) << name;
    EXPECT_THAT(face->Family(), song) << name;
  }
  for (const char* name : {"黑体", "SimHei", "微软雅黑"}) {
    const auto face = Open(FontNamed(name));
    ASSERT_TRUE(face) << name;
    EXPECT_THAT(face->Family(), hei) << name;
  }
  for (const char* name : {"楷体", "KaiTi"}) {  // the install script brings a Kai font
    const auto face = Open(FontNamed(name));
    ASSERT_TRUE(face) << name;
    EXPECT_EQ(face->Family(), "AR PL UKai CN") << name;
  }
}

TEST(FontFace, SongAtTwelvePixelsIsDrawnCrispFromItsBitmapStrike) {
  const auto face = Open(DefaultFontSpec());
  ASSERT_TRUE(face);
  EXPECT_EQ(face->Family(), "WenQuanYi Bitmap Song");
  EXPECT_TRUE(face->DrawnFromStrike());
  EXPECT_EQ(face->PixelSize(), 12);
  EXPECT_EQ(face->CellHeight(), 12);
  const GlyphRef zhong = face->GlyphFor(U'中');
  EXPECT_EQ(zhong->advance, 12);
  EXPECT_GT(InkPixels(*zhong), 20);
  for (std::uint8_t level : zhong->coverage) EXPECT_TRUE(level == 0 || level == 255);
  EXPECT_EQ(face->GlyphFor(U'a')->advance, 6) << "half-width letters take half a cell";
}

TEST(FontFace, SizesWithoutAStrikeAreDrawnFromOutlines) {
  const auto face = Open(FontNamed("宋体", -20));
  ASSERT_TRUE(face);
  EXPECT_FALSE(face->DrawnFromStrike());
  EXPECT_EQ(face->PixelSize(), 20);
  const GlyphRef zhong = face->GlyphFor(U'中');
  EXPECT_GT(InkPixels(*zhong), 40);
  EXPECT_LE(face->Ascent() - zhong->top, 20) << "the ideograph starts inside its cell";
  EXPECT_LE(face->Ascent() - zhong->top + zhong->rows, 20) << "and ends inside it";
}

TEST(FontFace, APositiveHeightIsTheWholeCell) {
  for (const char* name : {"宋体", "黑体"}) {
    const auto negative = Open(FontNamed(name, -20));
    const auto positive = Open(FontNamed(name, 20));
    ASSERT_TRUE(negative && positive);
    EXPECT_EQ(negative->CellHeight(), 20) << name;
    EXPECT_EQ(positive->CellHeight(), 20) << name;
    EXPECT_LE(positive->PixelSize(), 20) << name;
  }
}

TEST(FontFace, MissingStylesAreSynthesized) {
  LogFont plain = FontNamed("黑体", -16);
  LogFont bold = plain;
  bold.lfWeight = 700;
  LogFont italic = plain;
  italic.lfItalic = 1;
  const auto regularFace = Open(plain);
  const auto boldFace = Open(bold);
  const auto italicFace = Open(italic);
  ASSERT_TRUE(regularFace && boldFace && italicFace);
  const GlyphRef regular = regularFace->GlyphFor(U'国');
  EXPECT_GT(InkPixels(*boldFace->GlyphFor(U'国')), InkPixels(*regular));
  EXPECT_NE(italicFace->GlyphFor(U'国')->coverage, regular->coverage);
}

TEST(FontFace, NonAntialiasedQualityDrawsWithoutGreyLevels) {
  LogFont font = FontNamed("宋体", -20);
  font.lfQuality = 3;
  const auto face = Open(font);
  ASSERT_TRUE(face);
  const GlyphRef glyph = face->GlyphFor(U'书');
  EXPECT_GT(InkPixels(*glyph), 30);
  for (std::uint8_t level : glyph->coverage) EXPECT_TRUE(level == 0 || level == 255);
}

// A font hundreds of pixels high drawing many characters keeps only what
// fits its budget, and draws the rest the same, made afresh.
TEST(FontFace, GlyphsBeyondTheBudgetAreMadeAgainNotKept) {
  const auto face = Open(FontNamed("宋体", -600));
  ASSERT_TRUE(face);
  const std::u32string text = U"中国书籍红楼梦三国演义石头记甄士隐贾雨村风尘怀闺秀通灵宝玉";
  std::vector<std::vector<std::uint8_t>> first;
  std::size_t allBytes = 0;
  for (const char32_t character : text) {
    first.push_back(face->GlyphFor(character)->coverage);
    allBytes += first.back().size();
  }
  EXPECT_LE(face->KeptGlyphBytes(), FontFace::kKeptGlyphBytes);
  EXPECT_LT(face->KeptGlyphBytes(), allBytes) << "not every glyph is kept";
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_EQ(face->GlyphFor(text[i])->coverage, first[i]) << i;
  }
}

// A character the chosen face lacks, or draws blank, comes from the next
// installed face that has it, at the same size and inside the same cell;
// the box for a missing character is for characters no font has.
TEST(FontFace, CharactersTheFaceLacksComeFromTheNextFaceThatHasThem) {
  struct Case {
    const char* face;
    int pixels;
    const char* characters;  // blank or missing in the face itself
  };
  const Case cases[] = {
      {"宋体", 12, "―ⅵ￣"},            // blanks in WenQuanYi Bitmap Song's strike
      {"AR PL UMing CN", 20, "刏呑"},  // not in AR PL UMing at all
      {"楷体", 24, "刏剈勮"},          // nor in AR PL UKai
      {"WenQuanYi Zen Hei", 16, "﨓﨔"},
  };
  for (const Case& c : cases) {
    const auto face = Open(FontNamed(c.face, -c.pixels));
    ASSERT_TRUE(face) << c.face;
    for (const char16_t character : Cp936ToUtf16(Utf8ToCp936(c.characters))) {
      const GlyphRef glyph = face->GlyphFor(character);
      EXPECT_FALSE(glyph->missing) << c.face << " U+" << std::hex << int(character);
      EXPECT_GT(InkPixels(*glyph), 0) << c.face << " U+" << std::hex << int(character);
      const int top = face->Ascent() - glyph->top;
      if (character >= 0x4E00) {  // an ideograph stands in the cell as the face's own do
        EXPECT_GE(top, -1) << c.face << " U+" << std::hex << int(character);
        EXPECT_LE(top + glyph->rows, c.pixels + 1) << c.face << " U+" << std::hex << int(character);
      }
    }
  }
}

TEST(FontFace, OnlyWhatNoInstalledFontHasIsMissing) {
  const auto face = Open(FontNamed("宋体", -16));
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->GlyphFor(U'\U000F0000')->missing) << "a private-use character";
  EXPECT_FALSE(face->GlyphFor(U'　')->missing) << "a space is blank, not missing";
  EXPECT_EQ(InkPixels(*face->GlyphFor(U'　')), 0);
}

TEST(FontFace, AFontFileOfTheUsersOwnDrawsWhatItHas) {
  const std::string kai = "/usr/share/fonts/truetype/arphic/ukai.ttc";
  auto face = FontFace::Open(FontNamed("宋体", -24), kai);
  ASSERT_TRUE(face) << face.GetError().message;
  EXPECT_EQ((*face)->Family(), "AR PL UKai CN");
  EXPECT_FALSE((*face)->GlyphFor(U'刏')->missing) << "and the installed fonts the rest";

  for (const std::string& notAFont : {std::string("/nonexistent/font.ttf"),
                                      std::string(FOLIO_EXAMPLES_DIR "/hongloumeng-1-2.gbk.txt")}) {
    const auto refused = FontFace::Open(DefaultFontSpec(), notAFont);
    ASSERT_FALSE(refused) << notAFont;
    EXPECT_THAT(refused.GetError().message, HasSubstr(notAFont));
  }
}

// What is no plain file is refused without being opened: a pipe would hold
// the run up until some program wrote to it, and today none does.
TEST(FontFace, AFontFileThatIsNoPlainFileIsRefusedUnopened) {
  const TemporaryFolder folder;
  const std::string pipe = (folder.path / "font.ttf").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    std::string path;
    const char* kind;
  } cases[] = {{pipe, "管道"}, {folder.path.string(), "文件夹"}, {"/dev/zero", "字符设备"}};
  for (const auto& c : cases) {
    auto opening =
        std::async(std::launch::async, [&c] { return FontFace::Open(DefaultFontSpec(), c.path); });
    if (opening.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets it go on
      ADD_FAILURE() << c.path << " was opened, and waited for a writer";
    }
    const auto refused = opening.get();
    ASSERT_FALSE(refused) << c.path;
    EXPECT_THAT(refused.GetError().message, HasSubstr("“" + c.path + "”是一个" + c.kind));
  }
}

// A copy of a real font, whole, damaged inside its outlines or cut short:
// the whole copy draws, the others are refused, naming the file, before
// they draw a single page wrong or from another face without a word.
TEST(FontFace, DamagedFontFilesAreRefusedUpFront) {
  const TemporaryFolder folder;
  int formats = 0;
  for (const char* format : {"TrueType", "CFF"}) {
    const std::string original = test::InstalledChineseFont(format);
    if (original.empty()) continue;
    ++formats;
    const std::string bytes = test::ReadFile(original);
    const struct {
      const char* damage;
      std::string bytes;
      const char* told;
    } cases[] = {
        {"none", bytes, ""},
        {"outlines", test::WithOutlinesDamaged(bytes), "已经损坏：抽查其中"},
        {"cut short", test::CutShort(bytes), "不完整：文件只有"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(format) + ", damaged: " + c.damage);
      const std::string copy = folder.Write("copy", c.bytes);
      const auto face = FontFace::Open(FontNamed("宋体", -24), copy);
      if (*c.told == '\0') {
        EXPECT_TRUE(face) << face.GetError().message;
        continue;
      }
      ASSERT_FALSE(face);
      EXPECT_THAT(face.GetError().message, HasSubstr("字体文件“" + copy + "”" + c.told));
    }
  }
  if (formats == 0) GTEST_SKIP() << "no Chinese font to damage";
}

// A glyph that the file holds damaged, where the sample did not look, is
// drawn by the next face that has the character, exactly as that face
// draws it, and counted once for the run to tell.
TEST(FontFace, AGlyphItsFileHoldsDamagedIsDrawnByTheNextFaceAndCounted) {
  const std::string original = test::InstalledChineseFont("TrueType");
  if (original.empty()) GTEST_SKIP() << "no TrueType Chinese font";
  const std::string bytes = test::ReadFile(original);
  const TemporaryFolder folder;
  const LogFont font = FontNamed("宋体", -24);
  const auto installed = Open(font);
  ASSERT_TRUE(installed);
  const struct {
    const char* damage;
    std::string bytes;
  } cases[] = {
      {"unreadable", test::WithGlyphUnreadable(bytes, original, U'怀')},
      {"flung away", test::WithGlyphFlungAway(bytes, original, U'怀')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    ASSERT_NE(c.bytes, bytes);
    const std::string copy = folder.Write(std::string(c.damage) + ".ttc", c.bytes);
    const auto opened = FontFace::Open(font, copy);
    ASSERT_TRUE(opened) << opened.GetError().message;
    const FontFace& face = **opened;
    EXPECT_EQ(face.BrokenGlyphCount(), 0u);
    const GlyphRef huai = face.GlyphFor(U'怀');
    EXPECT_FALSE(huai->missing);
    EXPECT_EQ(huai->coverage, installed->GlyphFor(U'怀')->coverage);
    EXPECT_NE(face.GlyphFor(U'往')->coverage, installed->GlyphFor(U'往')->coverage)
        << "the characters it holds whole are its own";
    face.GlyphFor(U'怀');
    EXPECT_EQ(face.BrokenGlyphCount(), 1u);
    EXPECT_EQ(face.BrokenGlyphsAfter(0), (BrokenGlyphs{1, U'怀', copy}));
    EXPECT_EQ(face.BrokenGlyphsAfter(1), BrokenGlyphs{});
  }
}

TEST(FontFace, HeightsBeyondAnyPictureAreRefused) {
  const auto face = FontFace::Open(FontNamed("宋体", -2'147'483'647 - 1));
  ASSERT_FALSE(face);
  EXPECT_THAT(face.GetError().message, HasSubstr("字体高度"));
}

// Run with FONTCONFIG_FILE pointing at a setup without any font (see
// CMakeLists.txt); skipped where fonts are found.
TEST(FontFaceWithoutChineseFonts, TheRefusalNamesTheFaceAndWhatToInstall) {
  if (std::getenv("FOLIO_EXPECT_NO_FONTS") == nullptr) GTEST_SKIP();
  const auto face = FontFace::Open(DefaultFontSpec());
  ASSERT_FALSE(face);
  EXPECT_THAT(face.GetError().message, HasSubstr("宋体"));
  EXPECT_THAT(face.GetError().message, HasSubstr("apt-get install fonts-noto-cjk"));
}

}  // namespace
}  // namespace folio
