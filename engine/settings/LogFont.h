#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace folio {

// The description of the text font, member for member the classic 60-byte
// font record. Its face name is held in UTF-8, as the font search takes it;
// the record's 32 bytes hold it in code page 936, which is what limits its
// length. Heights are pixels of the page picture: negative for a character
// height, positive for a cell height.
struct LogFont {
  std::int32_t lfHeight = 0;
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::string lfFaceName;  // UTF-8, at most kMaxFaceNameBytes in code page 936

  bool operator==(const LogFont&) const = default;
};

// The record holds 32 bytes for the name, the last one its terminating zero.
inline constexpr std::size_t kMaxFaceNameBytes = 31;

inline constexpr std::uint8_t kGb2312CharSet = 134;

// Two bold weights, not one. kBoldWeight is what a font dialog records for
// "bold" and what --bold asks for. kBoldFromWeight is where a request starts
// to be drawn bold: Windows rounds semibold (600) up to bold, so a request
// from 600 on gets a bold face, or one made bold when the face found is
// lighter than that.
inline constexpr std::int32_t kBoldWeight = 700;
inline constexpr std::int32_t kBoldFromWeight = 600;

// Cuts a UTF-8 face name to what the record holds in code page 936, never
// inside a character: ASCII takes a byte there, anything else two.
std::string FitFaceName(std::string_view utf8Name);

}  // namespace folio
