#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings/ColorRef.h"
#include "engine/settings/DeleteRule.h"
#include "engine/settings/LogFont.h"

namespace folio {

// The paragraph indent that leaves each paragraph's own leading blanks.
inline constexpr std::int32_t kTextsOwnIndent = -1;

// How the pages look and how they are stored: what the make-book wizard's
// step 3 sets. Names and paths are UTF-8; where the classic program measured
// them in code page 936 bytes, their limits still are.
struct PictureSettings {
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
  // Every line of the novel starts a new row, and a run of empty lines
  // leaves one empty row, instead of the text running on as one stream.
  bool keepParagraphs = false;
  // With keepParagraphs, every paragraph that has text starts with exactly
  // this many full-width cells of indent in place of its own leading blanks;
  // kTextsOwnIndent keeps them as the text has them.
  std::int32_t paragraphIndent = kTextsOwnIndent;
  // Pixels of paper between rows, and between the cells of a row (a
  // half-width character's cell takes half of it).
  std::int32_t lineSpacing = 0;
  std::int32_t charSpacing = 0;
  // No row begins with a closing mark or ends with an opening one: cells
  // are pushed out to the next row where that helps (PunctuationPushOut).
  bool lineRules = false;
  // The OpenCC configuration that converts the text between traditional
  // and simplified characters before the layout ("t2s", "s2t", …; see
  // Conversions.h); empty for none.
  std::string conversion;
  // Columns top to bottom, following each other from right to left: what
  // the layout calls a row is a column, counted with the picture turned
  // (see ComputePageLayout). A one-file book made of such pages says that it
  // reads right to left: the CBZ in its ComicInfo.xml, any other kind in its
  // own way (a PDF's reading direction) by reading this field.
  bool vertical = false;
  // The whole book as one BOOKDIR/<book name>.cbz archive of the pages
  // instead of page files.
  bool cbz = false;
  // The whole book as one BOOKDIR/<book name>.pdf, a page to a picture;
  // never together with cbz.
  bool pdf = false;
  // An ECMAScript regular expression (UTF-8) that a chapter's heading line
  // matches, in place of the built-in heading rule; empty for the rule.
  std::string chapterPattern;
  // Each chapter the book finds starts a page of its own: the page before
  // ends where its text ends.
  bool chapterNewPage = false;
  // The book begins with pages that list its chapters, each with the page
  // file it starts on; a book without chapters has none.
  bool contents = false;

  bool operator==(const PictureSettings&) const = default;
};

// Everything one book-making run is asked for: where the book goes, which
// lines are deleted, and the picture. The font the description finds is
// opened where the run starts and handed to it beside these (see MakeBook).
struct BookSettings : PictureSettings {
  std::string bookFolder;  // UTF-8
  // Who wrote the novel, for a one-file book's description (UTF-8, since
  // it is never drawn); empty when not told.
  std::string author;
  // In the order they were added; at most kMaxDeleteRules, which the wizard
  // and the command line hold to.
  std::vector<DeleteRule> rules;

  bool operator==(const BookSettings&) const = default;

  PictureSettings& Picture() { return *this; }
  const PictureSettings& Picture() const { return *this; }
};

}  // namespace folio
