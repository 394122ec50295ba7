#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/draw/TextDrawing.h"
#include "engine/font/FontFace.h"
#include "engine/settings/BookDefaults.h"

namespace folio::test {

inline constexpr ColorRef kWhite = Rgb(255, 255, 255);
inline constexpr TextColors kBlackOnWhite{0, kWhite};

// A face of the wizard's list (or any installed one) at a character height.
struct FaceCase {
  const char* name;
  int pixels;
};

// The face, or a failure of the test that asked and nothing.
inline std::shared_ptr<const FontFace> Open(const FaceCase& c) {
  LogFont font = DefaultFontSpec();
  font.lfFaceName = c.name;
  font.lfHeight = -c.pixels;
  auto face = FontFace::Open(font);
  EXPECT_TRUE(face) << (face ? "" : face.GetError().message);
  return face ? *face : nullptr;
}

}  // namespace folio::test
