#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/font/BrokenGlyphs.h"
#include "engine/font/FontLookup.h"
#include "engine/font/Glyph.h"
#include "engine/settings/LogFont.h"
#include "engine/settings/Result.h"

namespace folio {

class SizedFace;

// A font description resolved to the faces that draw it at one pixel size:
// the face chosen for the description, and after it every installed face
// that has a character the chosen one lacks, in fontconfig's order. A
// character is drawn from the first of them with ink for it, at the same em
// size and moved so that its ideographs sit where the chosen face's do; the
// box for a missing character is drawn only when no installed face has it.
//
// The character cell is the em box the chosen face's ideographs are drawn
// on: its height is the pixel size for a negative height (a character
// height) and the height asked for a positive one (a cell height, the extra
// room above the characters).
//
// Glyphs are made once per character and kept, up to kKeptGlyphBytes; past
// that they are made again at each use, so that a font hundreds of pixels
// high drawing thousands of different characters keeps its memory bounded.
// Several page workers may ask for them at once.
//
// A glyph that a face's file holds damaged is drawn from the next face as
// one it lacks, and noted, so that the run can tell the user.
class FontFace {
 public:
  // `fontFile`, when given, is a font file of the user's own to draw with
  // instead of the face the name finds. Fails when no installed font covers
  // Chinese, or the file is no font that can be drawn at the size, or it is
  // not a plain file or is damaged (see FontFileChecks.h).
  static Result<std::shared_ptr<const FontFace>> Open(const LogFont& font,
                                                      const std::string& fontFile = {});

  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& Family() const;
  int PixelSize() const;
  int CellHeight() const { return cellHeight_; }
  int Ascent() const { return ascent_; }  // from the cell's top to the baseline
  bool DrawnFromStrike() const;

  // Slanted glyphs reach over into the next cell, as italic type does.
  bool Italic() const { return font_.lfItalic != 0; }

  // Lines drawn over each character's cell, relative to the cell's top.
  bool Underlined() const { return underlined_; }
  bool StruckOut() const { return struckOut_; }
  int UnderlineTop() const { return underlineTop_; }
  int StrikeOutTop() const { return strikeOutTop_; }
  int LineThickness() const { return lineThickness_; }

  GlyphRef GlyphFor(char32_t character) const;

  // How a character stands in a vertical column, when VerticalForms gives
  // it a form of its own: the chosen face's vertical alternate, else its
  // vertical presentation form, else the first fallback's of either;
  // failing all of them the glyph turned a quarter. A stop or pause without
  // a form in the chosen face keeps its glyph, which the drawing moves to
  // the top right. Any other character as GlyphFor draws it.
  GlyphRef VerticalGlyphFor(char32_t character) const;

  // The character turned a quarter clockwise (see Glyph::turned), as
  // half-width letters, digits and marks lie in a vertical column.
  GlyphRef TurnedGlyphFor(char32_t character) const;

  // The glyph of a grapheme cluster in UTF-8: one character as GlyphFor
  // draws it; several as the first face that has the first of them composes
  // them (a colour face first for an emoji sequence), else that first
  // character's glyph. Nothing, or what is not UTF-8, is the box for a
  // missing character.
  GlyphRef ClusterGlyph(std::string_view utf8) const;

  // Whether some installed face draws the cluster (at least its first
  // character): what the box stands for otherwise is worth a warning.
  bool CanDraw(std::string_view clusterUtf8) const;

  // How many characters with a damaged glyph have been met so far, and
  // those met after the first `count` of them: a run that shares the face
  // with an earlier one tells only what it found itself. Each character
  // counts once, in the order met.
  std::size_t BrokenGlyphCount() const;
  BrokenGlyphs BrokenGlyphsAfter(std::size_t count) const;

  // What the kept glyphs take, at most kKeptGlyphBytes.
  std::size_t KeptGlyphBytes() const;
  static constexpr std::size_t kKeptGlyphBytes = 4 << 20;

 private:
  FontFace(const LogFont& font, std::unique_ptr<SizedFace> chosen,
           std::vector<FontCandidate> others);
  void MeasureCell();
  Glyph Render(char32_t character) const;
  std::optional<Glyph> RenderInColour(char32_t character) const;
  Glyph MissingBox(char32_t character) const;
  Glyph RenderVertical(char32_t character) const;
  std::optional<Glyph> VerticalFormOn(const SizedFace& face, char32_t character) const;
  GlyphRef KeptForm(char32_t key, Glyph (FontFace::*make)(char32_t) const,
                    char32_t character) const;
  Glyph RenderTurned(char32_t character) const;
  std::optional<Glyph> Compose(std::u32string_view cluster) const;
  std::optional<Glyph> ComposeOn(const SizedFace& face, std::u32string_view cluster) const;
  const SizedFace* FirstMapping(char32_t character) const;
  const SizedFace* Fallback(std::size_t i) const;
  void NoteBroken(char32_t character, const SizedFace& face) const;

  LogFont font_;
  std::unique_ptr<SizedFace> chosen_;
  int cellHeight_ = 0;
  int ascent_ = 0;
  bool underlined_ = false;
  bool struckOut_ = false;
  int underlineTop_ = 0;
  int strikeOutTop_ = 0;
  int lineThickness_ = 1;

  // The faces that may draw what the chosen one lacks, opened when first
  // needed; all under the lock, like every glyph made.
  std::vector<FontCandidate> others_;
  mutable std::vector<std::unique_ptr<SizedFace>> fallbacks_;
  mutable std::vector<bool> tried_;

  // Every glyph made so far, owned here and made under the lock. The table
  // finds those of the first 65,536 characters (all that code page 936
  // text holds) without the lock, since page workers ask for every
  // character of every page.
  mutable std::mutex mutex_;
  mutable std::unordered_map<char32_t, std::unique_ptr<const Glyph>> glyphs_;
  mutable std::size_t keptBytes_ = 0;
  // Clusters of several characters, by their UTF-8; a null glyph says the
  // cluster is drawn as its first character.
  struct ClusterHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view utf8) const {
      return std::hash<std::string_view>{}(utf8);
    }
  };
  mutable std::unordered_map<std::string, std::unique_ptr<const Glyph>, ClusterHash,
                             std::equal_to<>>
      clusterGlyphs_;

  // The vertical and turned glyphs, by their character and kind (see
  // KeptForm); a vertical book asks for them at every mark and letter.
  mutable std::unordered_map<char32_t, std::unique_ptr<const Glyph>> formGlyphs_;

  static constexpr char32_t kGlyphTableSize = 0x10000;
  std::unique_ptr<std::atomic<const Glyph*>[]> glyphTable_;

  // The characters with a damaged glyph, in the order met; under the lock
  // too. Each is noted once, though glyphs past the budget are made again.
  struct BrokenGlyph {
    char32_t character;
    const std::string* file;  // the candidate's, which the face keeps
  };
  mutable std::vector<BrokenGlyph> broken_;
  mutable std::unordered_set<char32_t> brokenCharacters_;
};

}  // namespace folio
