#pragma once

#include <memory>
#include <string>

#include "engine/settings/LogFont.h"
#include "engine/settings/Result.h"

namespace folio {

// A face found for a LogFont at a pixel size; see FontFace.h.
class FontFace;

// The run's font: the face the settings' description found, opened once
// where the run starts and handed to the checks and the run beside the
// settings, which hold only the description.
class Font {
 public:
  explicit Font(std::shared_ptr<const FontFace> face) : face_(std::move(face)) {}

  const FontFace* Face() const { return face_.get(); }

 private:
  // Shared, not unique, so that the run's page workers hold the same face
  // without copying glyph data.
  std::shared_ptr<const FontFace> face_;
};

// The font for a description, or why no installed font can draw it.
// `fontFile`, when given, is a font file of the user's own that takes the
// place of the face the description's name would find.
Result<Font> MakeFont(const LogFont& description, const std::string& fontFile = {});

}  // namespace folio
