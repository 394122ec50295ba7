#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/encoding/TextEncoding.h"

namespace folio {

// What reading a novel's bytes found besides its text: the facts that the
// window and folio-make alike tell the user about.
struct ReadingFacts {
  TextEncoding encoding = TextEncoding::kCp936;  // what the novel's bytes were read as
  bool detected = false;                         // told by the bytes, not by the user
  // How the bytes told it, and another encoding that reads them as well.
  EncodingEvidence evidence = EncodingEvidence::kGuess;
  std::optional<TextEncoding> rival;
  // A UTF-8 byte-order mark before text in another encoding, passed over.
  bool markBeforeOtherText = false;
  std::size_t characters = 0;  // in the text
  // Characters that became "?" on the way to code page 936: those it lacks
  // (the first few of them in `lacking`), and the sequences (`invalid` of
  // them) that were no character of the encoding at all.
  std::size_t unmappable = 0;
  std::size_t invalid = 0;
  std::vector<char32_t> lacking;
  std::size_t nuls = 0;  // NUL bytes, which are no text and take no cell
};

}  // namespace folio
