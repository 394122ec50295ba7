#pragma once

#include <atomic>

namespace folio {

// While one lives, SIGINT, SIGTERM and SIGHUP (Ctrl-C, a polite kill, the
// terminal or the session closing) set `stop` instead of ending the
// program, so that the run given `stop` finishes and stores the pages in
// hand and leaves no half-written file. A second such signal has its usual
// effect at once, for a run that does not stop. The signals' earlier
// dispositions come back when it goes. One at a time.
class StopSignals {
 public:
  explicit StopSignals(std::atomic<bool>& stop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, 0 while none has.
  int Caught() const;
};

}  // namespace folio
