#include <gtest/gtest.h>

#include "engine/settings/LogFont.h"

namespace folio {
namespace {

// The record holds 31 bytes of code page 936: a Chinese character takes two.
TEST(LogFont, FaceNamesAreCutToWhatTheRecordHolds) {
  const std::string ascii30(30, 'a');
  EXPECT_EQ(FitFaceName(ascii30 + "宋"), ascii30) << "宋 would need bytes 31 and 32";
  EXPECT_EQ(FitFaceName(ascii30 + "bc"), ascii30 + "b");
  EXPECT_EQ(FitFaceName("宋体"), "宋体");
  const std::string fifteen = "文泉驿正黑文泉驿正黑文泉驿正黑";
  EXPECT_EQ(FitFaceName(fifteen + "体"), fifteen);
}

}  // namespace
}  // namespace folio
