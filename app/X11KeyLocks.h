#pragma once

namespace folio {

struct KeyLocks {
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

// The lock keys' state from the X server's keyboard indicators; all off when
// the program does not run on X.
KeyLocks readKeyLocks();

}  // namespace folio
