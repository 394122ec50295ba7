#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/settings/BookSettings.h"

namespace folio {

// What the make-book wizard offers and accepts, in one place for the wizard
// and the command line.

struct IntRange {
  std::int32_t min;
  std::int32_t max;
  constexpr bool Contains(std::int64_t value) const { return value >= min && value <= max; }
};

inline constexpr IntRange kImageSizeRange{20, 2000};
inline constexpr IntRange kTextOffsetRange{-100, 100};
inline constexpr IntRange kImagesPerFolderRange{2, 6000};
// Full-width cells of paragraph indent.
inline constexpr IntRange kParagraphIndentRange{0, 8};
// Pixels of paper between rows and between characters.
inline constexpr IntRange kLineSpacingRange{0, 200};
inline constexpr IntRange kCharSpacingRange{0, 100};

// The most text a book is made from: what the editor holds, so that the
// command line takes exactly the novels the window can open.
inline constexpr std::size_t kMaxTextBytes = 210'000'000;

// Byte limits of the text fields (code page 936 bytes).
inline constexpr std::size_t kMaxBookPathBytes = 255;
inline constexpr std::size_t kMaxBookNameBytes = 60;
inline constexpr std::size_t kMaxRuleKindBytes = 10;
inline constexpr std::size_t kMaxRuleTextBytes = 255;
inline constexpr std::size_t kMaxImageFormatBytes = 10;

// Code page 936 words the settings use.
inline constexpr std::string_view kBooksFolderName = "书籍";
inline constexpr std::string_view kDefaultBookName = "书名";
inline constexpr std::string_view kDefaultFaceName = "宋体";  // UTF-8, as face names are held

// The formats the wizard's list offers, in its order.
inline constexpr std::array<std::string_view, 9> kOfferedImageFormats = {
    ".Bmp", ".Emf", ".Exif", ".Gif", ".Jpeg", ".Jpg", ".Png", ".Tiff", ".Wmf"};

// The font description a new wizard starts from: 宋体, 12 pixels high.
LogFont DefaultFontSpec();

// A new wizard's settings: no rules, black on white, 176 × 224 pixels,
// offsets 3 and 3, ".Jpg", page numbers on, sub-folders of 200. The book
// folder is left empty: step 1 proposes one of its own.
BookSettings DefaultBookSettings();

}  // namespace folio
