#pragma once

#include <atomic>
#include <exception>

#include "engine/image/ImageEncoder.h"

namespace folio::test {

// An encoder that gives up (or throws, as the machine running out would)
// after a number of pictures; before that it is the engine's own. Shared by
// the copies a run makes of it, so that the count is the run's.
class FaultyEncoder {
 public:
  PageEncoder Seam() {
    return [this](const Raster& raster, ImageFormat format) { return Encode(raster, format); };
  }

  int encodesBeforeFailure = -1;     // no limit
  std::exception_ptr encoderThrows;  // thrown then instead of failing

 private:
  Result<ImageBytes> Encode(const Raster& raster, ImageFormat format) {
    if (encodesBeforeFailure >= 0 && encodes_++ >= encodesBeforeFailure) {
      if (encoderThrows) std::rethrow_exception(encoderThrows);
      return Error{"编码器内存不足"};
    }
    return EncodeImage(raster, format);
  }

  std::atomic<int> encodes_{0};
};

}  // namespace folio::test
