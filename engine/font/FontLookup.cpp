#include "engine/font/FontLookup.h"

#include <fontconfig/fontconfig.h>
// After fontconfig.h, whose types it uses.
#include <fontconfig/fcfreetype.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/font/FontAliases.h"

namespace folio {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

constexpr char kDefaultFamily[] = "宋体";

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};

// The machine's fontconfig setup with the engine's aliases on top, made once
// and released at exit (fontconfig keeps offsets, not pointers, inside it, so
// a leak checker would take a setup kept to the end for lost memory).
FcConfig* EngineFontConfig() {
  static const std::unique_ptr<FcConfig, ConfigDeleter> config = [] {
    FcConfig* made = FcInitLoadConfig();
    FcConfigParseAndLoadFromMemory(made, reinterpret_cast<const FcChar8*>(kFontAliases), FcTrue);
    FcConfigBuildFonts(made);
    return std::unique_ptr<FcConfig, ConfigDeleter>(made);
  }();
  return config.get();
}

// Characters every page of a Chinese novel needs: a face without them would
// draw boxes.
bool CoversChinese(const FcCharSet* charset) {
  constexpr std::array<FcChar32, 8> kCommon = {0x7684, 0x4E00, 0x662F, 0x4E2D,
                                               0x56FD, 0x4EBA, 0xFF0C, 0x3002};  // 的一是中国人，。
  for (FcChar32 c : kCommon) {
    if (!FcCharSetHasChar(charset, c)) return false;
  }
  return true;
}

Pattern RequestFor(const LogFont& font, int pixelSize) {
  Pattern request(FcPatternCreate());
  const std::string family = font.lfFaceName;
  if (!family.empty()) {
    FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  }
  // A name this machine does not know gets the default face's fonts rather
  // than whichever Chinese font fontconfig happens to rank first.
  FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(kDefaultFamily));
  // The font record only knows character sets; the engine only draws
  // simplified Chinese pages, so any set asks for a font covering it.
  FcLangSet* lang = FcLangSetCreate();
  FcLangSetAdd(lang, reinterpret_cast<const FcChar8*>("zh-cn"));
  FcPatternAddLangSet(request.get(), FC_LANG, lang);
  FcLangSetDestroy(lang);
  const int weight = font.lfWeight > 0 ? font.lfWeight : 400;
  FcPatternAddInteger(request.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
  FcPatternAddInteger(request.get(), FC_SLANT, font.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddDouble(request.get(), FC_PIXEL_SIZE, pixelSize);
  FcConfigSubstitute(EngineFontConfig(), request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  return request;
}

// Whether any of the font's family names, in any language, is `family`.
bool HasFamily(const FcPattern* font, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
    if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family.c_str())) == 0) {
      return true;
    }
  }
  return false;
}

std::string StringOf(const FcPattern* font, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(font, object, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

// Bold and italic that the face lacks are drawn by slanting and thickening
// its glyphs; fontconfig's own rules say when (embolden, a shear matrix).
FontCandidate CandidateOf(const FcPattern* font, const LogFont& asked) {
  FontCandidate candidate;
  candidate.file = StringOf(font, FC_FILE);
  candidate.family = StringOf(font, FC_FAMILY);
  FcPatternGetInteger(font, FC_INDEX, 0, &candidate.index);
  FcBool flag = FcTrue;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &flag) == FcResultMatch) candidate.scalable = flag;
  double pixelSize = 0;
  if (FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixelSize) == FcResultMatch) {
    candidate.pixelSize = static_cast<int>(pixelSize + 0.5);
  }
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  FcBool colour = FcFalse;
  FcPatternGetBool(font, FC_COLOR, 0, &colour);
  candidate.colour = colour;
  FcBool embolden = FcFalse;
  FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
  FcMatrix* matrix = nullptr;
  const bool sheared =
      FcPatternGetMatrix(font, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
  candidate.synthesizeBold = asked.lfWeight >= kBoldFromWeight &&
                             (embolden || weight < FcWeightFromOpenType(kBoldFromWeight));
  candidate.synthesizeItalic = asked.lfItalic && (sheared || slant == FC_SLANT_ROMAN);
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch) {
    candidate.coversChinese = CoversChinese(charset);
    candidate.coverage = CharacterCoverage(charset);
  }
  return candidate;
}

Error NoChineseFont(const LogFont& font) {
  return Error{"找不到能显示中文的字体：要求的字体是“" + font.lfFaceName +
               "”，本机却没有任何包含简体中文字形的字体。请先安装中文字体，例如："
               "sudo apt-get install fonts-noto-cjk xfonts-wqy"};
}

}  // namespace

CharacterCoverage::CharacterCoverage(FcCharSet* shared)
    : charset_(FcCharSetCopy(shared), FcCharSetDestroy) {}

bool CharacterCoverage::Has(char32_t character) const {
  return charset_ && FcCharSetHasChar(charset_.get(), character);
}

Result<std::vector<FontCandidate>> FindFonts(const LogFont& font, int pixelSize) {
  FcConfig* config = EngineFontConfig();
  Pattern request = RequestFor(font, pixelSize);
  FcResult result = FcResultNoMatch;
  // Untrimmed: a font that adds no coverage to an earlier one (AR PL UMing
  // after WenQuanYi Bitmap Song) is still the one to use at sizes the
  // earlier has no strike for.
  FontSet sorted(FcFontSort(config, request.get(), FcFalse, nullptr, &result));
  std::vector<FontCandidate> candidates;
  bool anyChinese = false;
  for (int i = 0; sorted && i < sorted->nfont; ++i) {
    Pattern prepared(FcFontRenderPrepare(config, request.get(), sorted->fonts[i]));
    if (!prepared) continue;
    candidates.push_back(CandidateOf(prepared.get(), font));
    anyChinese = anyChinese || candidates.back().coversChinese;
  }
  if (!anyChinese) return NoChineseFont(font);
  return candidates;
}

Result<FontCandidate> FontFileCandidate(const std::string& path, const LogFont& font) {
  const auto* file = reinterpret_cast<const FcChar8*>(path.c_str());
  const std::string asked = font.lfFaceName;
  int faces = 1;
  std::optional<FontCandidate> firstChinese, first;
  for (int index = 0; index < faces; ++index) {
    Pattern query(FcFreeTypeQuery(file, index, nullptr, &faces));
    if (!query) continue;
    FontCandidate candidate = CandidateOf(query.get(), font);
    if (HasFamily(query.get(), asked)) return candidate;
    if (!firstChinese && candidate.coversChinese) firstChinese = candidate;
    if (!first) first = std::move(candidate);
  }
  if (firstChinese) return *firstChinese;
  if (first) return *first;
  return Error{"无法把“" + path +
               "”当作字体读取：它不存在、读不出，或者不是 .ttf、.otf、.ttc 字体文件。"};
}

bool IsKnownFaceName(const std::string& utf8Name) {
  if (utf8Name.empty()) return true;
  const auto* name = reinterpret_cast<const FcChar8*>(utf8Name.c_str());
  // The aliases: every <family> that opens an <alias> of the engine's setup.
  const std::string_view aliases = kFontAliases;
  for (std::size_t at = aliases.find("<alias"); at != std::string_view::npos;
       at = aliases.find("<alias", at + 1)) {
    const std::size_t open = aliases.find("<family>", at);
    const std::size_t close = aliases.find("</family>", open);
    if (open == std::string_view::npos || close == std::string_view::npos) break;
    const std::string alias(aliases.substr(open + 8, close - open - 8));
    if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(alias.c_str())) == 0) {
      return true;
    }
  }
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, name);
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
  FontSet installed(FcFontList(EngineFontConfig(), pattern.get(), objects.get()));
  return installed && installed->nfont > 0;
}

}  // namespace folio
