#pragma once

#include <cstdint>
#include <span>

#include "engine/settings/Result.h"

namespace folio {

// A one-file book on its way to the disk (see FileSystem::BeginStreamedFile):
// written from its first byte to its last under a hidden name, and given its
// own name only once whole, so that no reader ever meets half a book under
// the book's name. Destroyed before it is placed, it leaves nothing behind.
// Used from one thread at a time.
class StreamedFile {
 public:
  virtual ~StreamedFile() = default;

  // Adds `bytes` at the end. After a failure the file is good for nothing
  // but to be dropped.
  virtual Status Append(std::span<const std::uint8_t> bytes) = 0;

  // Puts what was appended on the disk itself, not only in the system's
  // cache: a book taken away (an SD card, a reader on USB) right after the
  // run is whole.
  virtual Status Flush() = 0;

  // Gives the file its own name, replacing a file already there. On failure
  // the hidden file is gone too.
  virtual Status Place() = 0;
};

}  // namespace folio
