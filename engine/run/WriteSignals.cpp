/*
 * Installs a do-nothing handler for SIGXFSZ and SIGPIPE, so such writes fail with an error instead
 * of ending the program.
 */
#include "engine/run/WriteSignals.h"

#include <csignal>

namespace folio {
namespace {

extern "C" void IgnoreSignal(int) {}

}  // namespace

void MakeWriteSignalsFailWrites() {
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGXFSZ, &action, nullptr);
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace folio
