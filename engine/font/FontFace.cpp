#include "engine/font/FontFace.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Utf8.h"
#include "engine/font/EmojiPresentation.h"
#include "engine/font/FontFileChecks.h"
#include "engine/font/SizedFace.h"
#include "engine/font/VerticalForms.h"

namespace folio {
namespace {

constexpr int kDefaultPixelSize = 12;  // a height of 0 leaves the size to the engine
constexpr int kMaxPixelSize = 2000;    // the largest picture; a taller font leaves no cell

bool IsEscapedByte(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

// A code point no face maps: what a placeholder without its cluster shows.
constexpr char32_t kNoCharacter = 0x10FFFF;

// The code points of a cluster; nothing when it is not UTF-8.
std::u32string CodePoints(std::string_view utf8) {
  std::u32string cluster;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (!c) return {};
    cluster += *c;
  }
  return cluster;
}

// The coverage and colours, and roughly what the record and its place in a
// map take.
std::size_t BytesOf(const Glyph& glyph) {
  return glyph.coverage.size() + glyph.colour.size() * sizeof(std::uint32_t) + sizeof(Glyph) + 64;
}

Error NoFaceAtSize(const LogFont& font, int pixelSize) {
  return Error{"找不到能以 " + std::to_string(pixelSize) + " 像素大小显示字体“" + font.lfFaceName +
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
  const std::size_t bytes = BytesOf(*made);
  if (keptBytes_ + bytes > kKeptGlyphBytes) return GlyphRef(std::move(made));
  keptBytes_ += bytes;
  const Glyph* kept = made.get();
  glyphs_.emplace(character, std::move(made));
  if (inTable) glyphTable_[character].store(kept, std::memory_order_release);
  return GlyphRef(*kept);
}

namespace {

// Keys of the vertical and turned glyphs: above every code point.
constexpr char32_t kVerticalKey = 0x200000;
constexpr char32_t kTurnedKey = 0x400000;

}  // namespace

GlyphRef FontFace::VerticalGlyphFor(char32_t character) const {
  if (!TakesVerticalForm(character)) return GlyphFor(character);
  return KeptForm(kVerticalKey | character, &FontFace::RenderVertical, character);
}

GlyphRef FontFace::TurnedGlyphFor(char32_t character) const {
  return KeptForm(kTurnedKey | character, &FontFace::RenderTurned, character);
}

GlyphRef FontFace::KeptForm(char32_t key, Glyph (FontFace::*make)(char32_t) const,
                            char32_t character) const {
  std::lock_guard lock(mutex_);
  if (const auto found = formGlyphs_.find(key); found != formGlyphs_.end()) {
    return GlyphRef(*found->second);
  }
  auto made = std::make_unique<const Glyph>((this->*make)(character));
  const std::size_t bytes = BytesOf(*made);
  if (keptBytes_ + bytes > kKeptGlyphBytes) return GlyphRef(std::move(made));
  keptBytes_ += bytes;
  return GlyphRef(*formGlyphs_.emplace(key, std::move(made)).first->second);
}

// Under the lock.
std::optional<Glyph> FontFace::VerticalFormOn(const SizedFace& face, char32_t character) const {
  std::optional<Glyph> glyph;
  if (face.Maps(character)) {
    if (const std::optional<unsigned> index = face.VerticalAlternate(character)) {
      glyph = face.RenderIndex(*index);
    }
  }
  const std::optional<char32_t> form = VerticalPresentationForm(character);
  if ((!glyph || !glyph->HasInk()) && form && face.Maps(*form)) glyph = face.Render(*form);
  if (!glyph || !glyph->HasInk()) return std::nullopt;
  glyph->top += chosen_->Ascent() - face.Ascent();
  return glyph;
}

// Under the lock. Colour faces are left out: a mark drawn as an emoji would
// stand out of the text.
Glyph FontFace::RenderVertical(char32_t character) const {
  const char32_t standIn = VerticalStandIn(character);
  // A stop's vertical form is its own shape moved to the top right, which
  // the drawing does by its ink: the chosen face's glyph keeps the look of
  // the text (a bitmap strike's crisp dots) where a fallback's form would not.
  if (SitsInTopRight(standIn)) {
    return CroppedToInk(VerticalFormOn(*chosen_, standIn).value_or(Render(standIn)));
  }
  if (std::optional<Glyph> glyph = VerticalFormOn(*chosen_, standIn)) return *glyph;
  const std::optional<char32_t> form = VerticalPresentationForm(standIn);
  for (std::size_t i = 0; i < others_.size(); ++i) {
    const FontCandidate& other = others_[i];
    if (other.colour || !(other.coverage.Has(standIn) || (form && other.coverage.Has(*form)))) {
      continue;
    }
    const SizedFace* face = Fallback(i);
    if (face == nullptr) continue;
    if (std::optional<Glyph> glyph = VerticalFormOn(*face, standIn)) return *glyph;
  }
  return TurnedQuarter(Render(standIn), cellHeight_, ascent_);
}

// Under the lock.
Glyph FontFace::RenderTurned(char32_t character) const {
  return TurnedQuarter(Render(character), cellHeight_, ascent_);
}

GlyphRef FontFace::ClusterGlyph(std::string_view utf8) const {
  std::size_t pos = 0;
  const std::optional<char32_t> first =
      utf8.empty() ? std::nullopt : ReadUtf8(utf8, pos);  // which reads a byte at least
  if (first && pos == utf8.size()) return GlyphFor(*first);
  {
    std::lock_guard lock(mutex_);
    if (const auto found = clusterGlyphs_.find(utf8); found != clusterGlyphs_.end()) {
      if (found->second) return GlyphRef(*found->second);
      return GlyphFor(*first);
    }
    const std::u32string cluster = CodePoints(utf8);
    std::optional<Glyph> made =
        cluster.empty() ? std::optional(MissingBox(kNoCharacter)) : Compose(cluster);
    auto glyph = made ? std::make_unique<const Glyph>(std::move(*made)) : nullptr;
    const std::size_t bytes = (glyph ? BytesOf(*glyph) : sizeof(Glyph)) + utf8.size();
    if (keptBytes_ + bytes <= kKeptGlyphBytes) {
      keptBytes_ += bytes;
      const auto kept = clusterGlyphs_.emplace(std::string(utf8), std::move(glyph)).first;
      if (kept->second) return GlyphRef(*kept->second);
    } else if (glyph) {
      return GlyphRef(std::move(glyph));
    }
  }
  return GlyphFor(*first);
}

bool FontFace::CanDraw(std::string_view clusterUtf8) const {
  return !ClusterGlyph(clusterUtf8)->missing;
}

// Under the lock. An emoji sequence is looked for in the colour faces
// first: the faces before them in fontconfig's order may have its first
// character (a digit, a heart) but never compose the sequence.
std::optional<Glyph> FontFace::Compose(std::u32string_view cluster) const {
  if (IsEmojiSequence(cluster)) {
    for (std::size_t i = 0; i < others_.size(); ++i) {
      if (!others_[i].colour || !others_[i].coverage.Has(cluster[0])) continue;
      const SizedFace* face = Fallback(i);
      if (face == nullptr || !face->Maps(cluster[0])) continue;
      if (std::optional<Glyph> glyph = ComposeOn(*face, cluster)) return glyph;
    }
  }
  const SizedFace* face = FirstMapping(cluster[0]);
  if (face == nullptr) return std::nullopt;
  return ComposeOn(*face, cluster);
}

// Under the lock.
std::optional<Glyph> FontFace::ComposeOn(const SizedFace& face, std::u32string_view cluster) const {
  const std::optional<unsigned> index = face.ComposedGlyph(cluster);
  if (!index) return std::nullopt;
  std::optional<Glyph> glyph = face.RenderIndex(*index);
  if (!glyph || !glyph->HasInk()) return std::nullopt;
  glyph->top += chosen_->Ascent() - face.Ascent();
  return glyph;
}

// Under the lock: the chosen face, or else the first fallback, that maps
// the character.
const SizedFace* FontFace::FirstMapping(char32_t character) const {
  if (chosen_->Maps(character)) return chosen_.get();
  for (std::size_t i = 0; i < others_.size(); ++i) {
    if (!others_[i].coverage.Has(character)) continue;
    const SizedFace* face = Fallback(i);
    if (face != nullptr && face->Maps(character)) return face;
  }
  return nullptr;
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
  if (IsEmojiPresentation(character)) {
    if (std::optional<Glyph> glyph = RenderInColour(character)) return *glyph;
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
  return MissingBox(character);
}

// Under the lock. The chosen face's glyph for what it lacks, unless that is
// blank (WenQuanYi Bitmap Song's strikes have an empty one): then the first
// fallback's box, so that the character is seen to be missing.
Glyph FontFace::MissingBox(char32_t character) const {
  std::optional<Glyph> box = chosen_->Render(character);
  if (!box || !box->HasInk()) box = chosen_->Box();
  for (std::size_t i = 0; i < others_.size() && !box->HasInk(); ++i) {
    const SizedFace* face = Fallback(i);
    if (face == nullptr || face->InColour()) continue;
    Glyph theirs = face->Box();
    if (!theirs.HasInk()) continue;
    theirs.top += chosen_->Ascent() - face->Ascent();
    box = std::move(theirs);
  }
  box->missing = true;
  return *box;
}

// Under the lock: the character from the first colour face with ink for
// it, since a black-and-white face earlier in fontconfig's order (DejaVu
// Sans has smileys) would draw an emoji as text.
std::optional<Glyph> FontFace::RenderInColour(char32_t character) const {
  for (std::size_t i = 0; i < others_.size(); ++i) {
    if (!others_[i].colour || !others_[i].coverage.Has(character)) continue;
    const SizedFace* face = Fallback(i);
    if (face == nullptr || !face->Maps(character)) continue;
    std::optional<Glyph> glyph = face->Render(character);
    if (!glyph || !glyph->HasInk()) continue;
    glyph->top += chosen_->Ascent() - face->Ascent();
    return glyph;
  }
  return std::nullopt;
}

const SizedFace* FontFace::Fallback(std::size_t i) const {
  if (!tried_[i]) {
    tried_[i] = true;
    fallbacks_[i] = SizedFace::Open(others_[i], font_);
  }
  return fallbacks_[i].get();
}

}  // namespace folio
