#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/BookSettings.h"
#include "engine/FontFace.h"
#include "engine/PageLayout.h"
#include "engine/Raster.h"

namespace folio::bench {

// The first full pages of the bundled sample novel with the wizard's
// defaults, ready to draw: what every page benchmark measures.
struct SampleBook {
  BookSettings settings;
  PageLayout layout;
  std::shared_ptr<const FontFace> face;
  std::vector<std::string> pageTexts;  // full pages 1, 2, ...
};

const SampleBook& TheSampleBook();

// Page n (from 1, at most TheSampleBook().pageTexts.size()) drawn.
Raster SampleTextPage(int n = 1);

}  // namespace folio::bench
