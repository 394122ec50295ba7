#include "engine/Font.h"

#include "engine/FontFace.h"

namespace folio {

Result<Font> MakeFont(const LogFont& spec) {
  auto face = FontFace::Open(spec);
  if (!face) return face.GetError();
  return Font(std::move(face.Value()));
}

}  // namespace folio
