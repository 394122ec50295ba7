/*
 * Makes a Font by opening a face for the description, passing on the face's error unchanged.
 */
#include "engine/Font.h"

#include "engine/FontFace.h"

namespace folio {

Result<Font> MakeFont(const LogFont& description) {
  auto face = FontFace::Open(description);
  if (!face) return face.GetError();
  return Font(std::move(face.Value()));
}

}  // namespace folio
