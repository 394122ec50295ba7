#include "engine/font/FontFace.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/font/FontFileChecks.h"
#include "engine/font/SizedFace.h"
#include "engine/encoding/Cp936Codec.h"

namespace folio {
namespace {

constexpr int kDefaultPixelSize = 12;  // a height of 0 leaves the size to the engine
constexpr int kMaxPixelSize = 2000;    // the largest picture; a taller font leaves no cell

bool IsEscapedByte(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

Error NoFaceAtSize(const LogFont& font, int pixelSize) {
  return Error{"找不到能以 " + std::to_string(pixelSize) + " 像素大小显示字体“" +
               Cp936ToUtf8(font.lfFaceName) +
               "”的中文字体。请换一个字号，或安装可缩放的中文字体，例如：sudo apt-get install "
               "fonts-noto-cjk"};
}

// The first face that covers Chinese and can be drawn at the size.
std::unique_ptr<SizedFace> ChooseFace(const std::vector<FontCandidate>& candidates,
                                      const LogFont& font) {
  for (const FontCandidate& candidate : candidates) {
    if (!candidate.coversChinese) continue;
    if (auto face = SizedFace::Open(candidate, font)) return face;
  }
  return nullptr;
}

Result<std::unique_ptr<SizedFace>> OpenFontFile(const std::string& path, const LogFont& font,
                                                int pixelSize) {
  if (const Status plain = CheckFontFileIsPlain(path); !plain) return plain.GetError();
  if (const Status whole = CheckFontFileIsWhole(path); !whole) return whole.GetError();
  Result<FontCandidate> candidate = FontFileCandidate(path, font);
  if (!candidate) return candidate.GetError();
  auto face = SizedFace::Open(*candidate, font);
  if (!face) {
    return Error{"字体文件“" + path + "”不能以 " + std::to_string(pixelSize) +
                 " 像素大小使用：它只有别的大小的点阵字形。"};
  }
  if (const Status outlines = CheckFontFileOutlines(path, *face); !outlines) {
    return outlines.GetError();
  }
  return face;
}

}  // namespace

Result<std::shared_ptr<const FontFace>> FontFace::Open(const LogFont& font,
                                                       const std::string& fontFile) {
  if (font.lfHeight < -kMaxPixelSize || font.lfHeight > kMaxPixelSize) {
    return Error{"字体高度 " + std::to_string(font.lfHeight) + " 像素超出了能画的范围（" +
                 std::to_string(-kMaxPixelSize) + " 到 " + std::to_string(kMaxPixelSize) + "）。"};
  }
  const int asked = font.lfHeight != 0 ? std::abs(font.lfHeight) : kDefaultPixelSize;
  Result<std::vector<FontCandidate>> candidates = FindFonts(font, asked);
  std::unique_ptr<SizedFace> chosen;
  if (!fontFile.empty()) {
    Result<std::unique_ptr<SizedFace>> own = OpenFontFile(fontFile, font, asked);
    if (!own) return own.GetError();
    chosen = std::move(own.Value());
  } else {
    if (!candidates) return candidates.GetError();
    chosen = ChooseFace(*candidates, font);
    if (!chosen) return NoFaceAtSize(font, asked);
  }
  std::vector<FontCandidate> others;
  if (candidates) {
    for (FontCandidate& candidate : candidates.Value()) {
      if (!candidate.SameFace(chosen->Candidate())) others.push_back(std::move(candidate));
    }
  }
  std::shared_ptr<FontFace> face(new FontFace(font, std::move(chosen), std::move(others)));
  face->MeasureCell();
  return std::shared_ptr<const FontFace>(std::move(face));
}

FontFace::FontFace(const LogFont& font, std::unique_ptr<SizedFace> chosen,
                   std::vector<FontCandidate> others)
    : font_(font),
      chosen_(std::move(chosen)),
      others_(std::move(others)),
      fallbacks_(others_.size()),
      tried_(others_.size()),
      glyphTable_(std::make_unique<std::atomic<const Glyph*>[]>(kGlyphTableSize)) {}

FontFace::~FontFace() = default;

const std::string& FontFace::Family() const { return chosen_->Candidate().family; }
int FontFace::PixelSize() const { return chosen_->PixelSize(); }
bool FontFace::DrawnFromStrike() const { return chosen_->FromStrike(); }

void FontFace::MeasureCell() {
  const int pixelSize = chosen_->PixelSize();
  // The extra room of a cell height stands above the characters.
  const int extra = std::max(0, font_.lfHeight - pixelSize);
  cellHeight_ = pixelSize + extra;
  ascent_ = chosen_->Ascent() + extra;
  underlined_ = font_.lfUnderline != 0;
  struckOut_ = font_.lfStrikeOut != 0;
  lineThickness_ = chosen_->LineThickness();
  underlineTop_ = std::min(ascent_ + chosen_->UnderlineDepth(), cellHeight_ - lineThickness_);
  // Through the middle of the ideographs, where a Chinese reader expects it;
  // the faces' own strike-out height is made for Latin lower case.
  strikeOutTop_ = std::max(0, extra + chosen_->IdeographMiddle() - lineThickness_ / 2);
}

GlyphRef FontFace::GlyphFor(char32_t character) const {
  const bool inTable = character < kGlyphTableSize;
  if (inTable) {
    if (const Glyph* known = glyphTable_[character].load(std::memory_order_acquire)) {
      return GlyphRef(*known);
    }
  }
  std::lock_guard lock(mutex_);
  if (const auto found = glyphs_.find(character); found != glyphs_.end()) {
    return GlyphRef(*found->second);
  }
  auto made = std::make_unique<const Glyph>(Render(character));
  // The coverage, and roughly what the record and its place in the map take.
  const std::size_t bytes = made->coverage.size() + sizeof(Glyph) + 64;
  if (keptBytes_ + bytes > kKeptGlyphBytes) return GlyphRef(std::move(made));
  keptBytes_ += bytes;
  const Glyph* kept = made.get();
  glyphs_.emplace(character, std::move(made));
  if (inTable) glyphTable_[character].store(kept, std::memory_order_release);
  return GlyphRef(*kept);
}

std::size_t FontFace::BrokenGlyphCount() const {
  std::lock_guard lock(mutex_);
  return broken_.size();
}

BrokenGlyphs FontFace::BrokenGlyphsAfter(std::size_t count) const {
  std::lock_guard lock(mutex_);
  if (count >= broken_.size()) return {};
  return {static_cast<std::int32_t>(broken_.size() - count), broken_[count].character,
          *broken_[count].file};
}

// Under the lock.
void FontFace::NoteBroken(char32_t character, const SizedFace& face) const {
  if (brokenCharacters_.insert(character).second) {
    broken_.push_back({character, &face.Candidate().file});
  }
}

std::size_t FontFace::KeptGlyphBytes() const {
  std::lock_guard lock(mutex_);
  return keptBytes_;
}

// Under the lock. A face may map a character and still draw nothing for it
// (WenQuanYi Bitmap Song's 12-pixel strike has blanks for a few symbols), so
// only ink counts as having it; blanks are blank in every face.
Glyph FontFace::Render(char32_t character) const {
  if (IsEscapedByte(character) || IsBlankCharacter(character)) {
    return chosen_->Render(character).value_or(chosen_->Blank());
  }
  if (chosen_->Maps(character)) {
    const std::optional<Glyph> glyph = chosen_->Render(character);
    if (!glyph) NoteBroken(character, *chosen_);
    if (glyph && glyph->HasInk()) return *glyph;
  }
  for (std::size_t i = 0; i < others_.size(); ++i) {
    if (!others_[i].coverage.Has(character)) continue;
    const SizedFace* face = Fallback(i);
    if (face == nullptr || !face->Maps(character)) continue;
    std::optional<Glyph> glyph = face->Render(character);
    if (!glyph) NoteBroken(character, *face);
    if (!glyph || !glyph->HasInk()) continue;
    glyph->top += chosen_->Ascent() - face->Ascent();
    return *glyph;
  }
  std::optional<Glyph> box = chosen_->Render(character);
  if (!box) box = chosen_->Box();
  box->missing = true;
  return *box;
}

const SizedFace* FontFace::Fallback(std::size_t i) const {
  if (!tried_[i]) {
    tried_[i] = true;
    fallbacks_[i] = SizedFace::Open(others_[i], font_);
  }
  return fallbacks_[i].get();
}

}  // namespace folio
