#pragma once

#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/BookSettings.h"

namespace folio::test {

// A book text cut into rows of `rowBytes`, in UTF-8 to read in a test's
// table; the last one may be shorter.
inline std::vector<std::string> RowsOf(const std::string& bookText, std::size_t rowBytes) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < bookText.size(); at += rowBytes) {
    rows.push_back(Cp936ToUtf8(bookText.substr(at, rowBytes)));
  }
  return rows;
}

// The wizard's defaults on a picture of rows of five cells (ten bytes),
// `rows` rows a page, without page numbers: small enough that a test's
// table shows every row.
inline BookSettings FiveCellRowSettings(std::int32_t rows = 50) {
  BookSettings settings = DefaultBookSettings();
  settings.imageWidth = 60;
  settings.imageHeight = 12 * rows;
  settings.showPageNumbers = false;
  return settings;
}

}  // namespace folio::test
