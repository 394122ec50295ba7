/*
 * Checks that FitFaceName keeps at most 31 bytes of a face name without splitting a two-byte
 * character, and leaves short names whole.
 */
#include <gtest/gtest.h>

#include "engine/font/LogFont.h"

namespace folio {
namespace {

TEST(LogFont, FaceNameIsCutToThirtyOneBytesAtACharacterBoundary) {
  const std::string ascii30(30, 'a');
  EXPECT_EQ(FitFaceName(ascii30 + "\xCB\xCE"), ascii30) << "宋 would need bytes 31 and 32";
  EXPECT_EQ(FitFaceName(ascii30 + "bc"), ascii30 + "b");
  EXPECT_EQ(FitFaceName("\xCB\xCE\xCC\xE5"), "\xCB\xCE\xCC\xE5");
}

}  // namespace
}  // namespace folio
