#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/font/Font.h"
#include "engine/font/LogFont.h"
#include "engine/settings/ColorRef.h"

namespace folio {

inline constexpr int kMaxDeleteRules = 20;

// One line-deletion rule. Only the kind "开始" (exact bytes) means "the line
// begins with the text"; every other kind means "the line contains it".
struct DeleteRule {
  std::string kind;  // code page 936, at most 10 bytes
  std::string text;  // code page 936, 1 to 255 bytes

  bool operator==(const DeleteRule&) const = default;
};

// Everything one book-making run needs. All strings are code page 936 bytes.
// Entries of the rule arrays at ruleCount and above may still hold the rules
// of an earlier list and are never read.
struct BookSettings {
  std::string bookFolder;
  std::array<std::string, kMaxDeleteRules> ruleKinds;
  std::array<std::string, kMaxDeleteRules> ruleTexts;
  std::int32_t ruleCount = 0;
  ColorRef textColor = 0;
  ColorRef backgroundColor = 0;
  LogFont fontSpec;
  // A font file of the user's own (UTF-8 path) drawn instead of the face
  // fontSpec names; empty for the installed fonts.
  std::string fontFile;
  std::int32_t imageWidth = 0;
  std::int32_t imageHeight = 0;
  std::int32_t textOffsetX = 0;
  std::int32_t textOffsetY = 0;
  std::string imageFormat;  // extension with its dot, at most 10 bytes
  bool showPageNumbers = false;
  bool useSubfolders = false;
  std::int32_t imagesPerFolder = 0;
  Font font;

  // Rule i (below ruleCount) as one record.
  DeleteRule Rule(int i) const { return {ruleKinds.at(i), ruleTexts.at(i)}; }
};

}  // namespace folio
