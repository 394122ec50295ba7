/*
 * Guesses a sample's charset with uchardet: each call makes its own detector, feeds it the whole
 * sample at once, ends the data, then reads the guess.
 */
#include "engine/encoding/CharsetGuess.h"

#include <uchardet.h>

#include <memory>
#include <new>

namespace folio {

namespace {

struct DetectorDeleter {
  void operator()(uchardet_t detector) const { uchardet_delete(detector); }
};
using Detector = std::unique_ptr<std::remove_pointer_t<uchardet_t>, DetectorDeleter>;

}  // namespace

std::string GuessCharset(std::string_view sample) {
  const Detector detector(uchardet_new());
  if (!detector) throw std::bad_alloc();
  if (uchardet_handle_data(detector.get(), sample.data(), sample.size()) != 0) {
    throw std::bad_alloc();
  }
  uchardet_data_end(detector.get());
  // The name is copied into the returned string before the detector, which owns it, is deleted.
  return uchardet_get_charset(detector.get());
}

}  // namespace folio
