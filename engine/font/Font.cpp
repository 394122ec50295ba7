/*
 * Opens the face once and wraps it; an error from FontFace::Open passes through unchanged.
 */
#include "engine/font/Font.h"

#include "engine/font/FontFace.h"

namespace folio {

Result<Font> MakeFont(const LogFont& description, const std::string& fontFile) {
  auto face = FontFace::Open(description, fontFile);
  if (!face) return face.GetError();
  return Font(std::move(face.Value()));
}

}  // namespace folio
