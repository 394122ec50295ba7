#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/encoding/ReadingFacts.h"
#include "engine/encoding/TextEncoding.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/Result.h"

namespace folio::cli {

// The novel as the engine reads it, with what reading its bytes found.
struct InputText : ReadingFacts {
  std::string lineBytes;  // see engine/text/LineBytes.h
};

// Reads a whole file ("-" is standard input) and gives it as line bytes:
// in `encoding` when one is given (a byte-order mark telling UTF-16's byte
// order), otherwise in the encoding its bytes tell. A file of more than
// `limit` bytes is refused, before it is read when its size is known.
Result<InputText> ReadInputText(const std::string& path, std::optional<TextEncoding> encoding,
                                std::size_t limit = kMaxTextBytes);

// What a file's bytes are taken for, and those bytes as line bytes.
InputText ToLineBytes(std::string bytes, std::optional<TextEncoding> encoding);

}  // namespace folio::cli
