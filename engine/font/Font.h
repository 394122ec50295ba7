#pragma once

#include <memory>
#include <string>

#include "engine/font/LogFont.h"
#include "engine/settings/Result.h"

namespace folio {

// A face found for a LogFont at a pixel size; see FontFace.h.
class FontFace;

// The run's font: owns at most one resolved face. The make-book command
// makes it from the settings' font description just before each run, and it
// takes the place of the previous run's font.
class Font {
 public:
  Font() = default;
  explicit Font(std::shared_ptr<const FontFace> face) : face_(std::move(face)) {}

  bool HasFace() const { return face_ != nullptr; }
  const FontFace* Face() const { return face_.get(); }
  void Reset() { face_.reset(); }

 private:
  // Shared, not unique, so that page workers and the settings they were
  // copied from can hold the same face without copying glyph data.
  std::shared_ptr<const FontFace> face_;
};

// The font for a description, or why no installed font can draw it.
// `fontFile`, when given, is a font file of the user's own that takes the
// place of the face the description's name would find.
Result<Font> MakeFont(const LogFont& description, const std::string& fontFile = {});

}  // namespace folio
