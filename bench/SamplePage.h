#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/draw/Raster.h"
#include "engine/font/FontFace.h"
#include "engine/layout/PageLayout.h"
#include "engine/settings/BookSettings.h"

namespace folio::bench {

// The first full pages of a novel, the bundled sample unless told otherwise,
// with the wizard's defaults, ready to draw: what every page benchmark
// measures.
struct SampleBook {
  BookSettings settings;
  PageLayout layout;
  std::shared_ptr<const FontFace> face;
  std::vector<std::string> pageTexts;  // full pages 1, 2, ...
};

const SampleBook& TheSampleBook();

// Page n (from 1, at most TheSampleBook().pageTexts.size()) drawn.
Raster SampleTextPage(int n = 1);

// The same for any novel, given as code page 936 text: its first full pages,
// at most maxPages of them, with the wizard's defaults.
SampleBook BookOfText(const std::string& cp936Text, int maxPages);

// Full page n (from 1, at most book.pageTexts.size()) of `book` drawn.
Raster DrawBookPage(const SampleBook& book, int n);

}  // namespace folio::bench
