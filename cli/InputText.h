#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/settings/BookDefaults.h"
#include "engine/settings/Result.h"
#include "engine/text/TextEncoding.h"

namespace folio::cli {

struct InputText {
  std::string cp936;                             // the text as the engine reads it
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

// Reads a whole file ("-" is standard input) and gives it as code page 936:
// in `encoding` when one is given (a byte-order mark telling UTF-16's byte
// order), otherwise in the encoding its bytes tell. A file of more than
// `limit` bytes is refused, before it is read when its size is known.
Result<InputText> ReadInputText(const std::string& path, std::optional<TextEncoding> encoding,
                                std::size_t limit = kMaxTextBytes);

// What a file's bytes are taken for, and those bytes as code page 936.
InputText ToCp936(std::string bytes, std::optional<TextEncoding> encoding);

}  // namespace folio::cli
