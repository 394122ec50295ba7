#pragma once

#include <string>
#include <vector>

#include "engine/encoding/Cp936Codec.h"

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

}  // namespace folio::test
