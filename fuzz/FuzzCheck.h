#pragma once

#include <cstdio>
#include <cstdlib>

namespace folio::fuzz {

// An invariant the fuzzer must never see broken: says which one and stops,
// so that libFuzzer keeps the input that broke it.
inline void Require(bool holds, const char* invariant) {
  if (holds) return;
  std::fprintf(stderr, "invariant broken: %s\n", invariant);
  std::abort();
}

}  // namespace folio::fuzz
