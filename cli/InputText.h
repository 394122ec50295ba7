#pragma once

#include <cstddef>
#include <string>

#include "engine/BookDefaults.h"
#include "engine/Result.h"

namespace folio::cli {

enum class InputEncoding { Auto, Gbk, Utf8 };

struct InputText {
  std::string cp936;           // the text as the engine reads it
  std::size_t unmappable = 0;  // characters that became "?" on the way to code page 936
  bool wasUtf8 = false;
};

// Reads a whole file ("-" is standard input) and gives it as code page 936:
// UTF-8 (by choice, or detected under Auto) is converted, anything else is
// taken byte for byte. A file of more than `limit` bytes is refused, before
// it is read when its size is known.
Result<InputText> ReadInputText(const std::string& path, InputEncoding encoding,
                                std::size_t limit = kMaxTextBytes);

// What a file's bytes are taken for, and those bytes as code page 936.
InputText ToCp936(std::string bytes, InputEncoding encoding);

}  // namespace folio::cli
