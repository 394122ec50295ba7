#pragma once

#include <atomic>

namespace folio::cli {

// Ctrl-C (or a polite kill, or the terminal closing) lets the pages in hand
// be finished and stored, so that the book ends with whole pages and no
// half-written file; a second Ctrl-C ends the program at once. Until this is
// called, the first one does.
void StopOnSignals();

// Set once one of those signals has come.
const std::atomic<bool>& StopRequested();

}  // namespace folio::cli
