#pragma once

#include <string>

#include "engine/settings/Result.h"

namespace folio::cli {

// Makes the book folder `bookFolder` (the engine's path, UTF-8) and
// the parents it lacks. One that can be made only part of the way (a part
// the system refuses, a disk full) leaves none of the folders made for it:
// a refused run writes nothing. The refusal names the folder and gives the
// system's reason.
//
// The folders stay once made, whatever the run does next: the only refusal
// after them is another run holding the folder, which is then its book.
Status MakeBookFolder(const std::string& bookFolder);

}  // namespace folio::cli
