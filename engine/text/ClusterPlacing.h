#pragma once

#include <string>
#include <string_view>

#include "engine/text/Clusters.h"

namespace folio {

// A line of line bytes (see LineBytes.h) as the cells take it: characters
// code page 936 lacks become placeholders of the cells they take (see
// Clusters.h), their clusters added to `clusters` in order.
//
// The text is put in Unicode's composed form (NFC) first, so that a letter
// and its marks make one character; the no-break space and Unicode's other
// spaces become a half-width space (U+3000 stays a full-width one); zero-width
// and format characters, and variation selectors outside an emoji sequence,
// take no cell. A grapheme cluster is one character: an emoji sequence takes
// a cell, any other cluster the cells its first character takes by East Asian
// Width (wide and fullwidth: a cell; the rest: half of one).
//
// Most lines are plain code page 936 and need none of this: they are given
// back as they are; the others are written into `buffer`.
std::string_view PlaceClusters(std::string_view line, ClusterList& clusters, std::string& buffer);

}  // namespace folio
