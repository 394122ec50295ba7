#pragma once

#include <cstddef>
#include <string>

#include "engine/settings/BookDefaults.h"

namespace folio {

// The words a field of the make-book wizard shows when it refuses a value.
// They stay English, as the wizard has always shown them; the command line
// says the same in Chinese.

// "Please enter an integer."
std::string IntegerMessage();

// "Please enter an integer between 20 and 2000."
std::string IntegerBetweenMessage(IntRange range);

// "Please enter no more than 10 characters."
std::string MaxCharactersMessage(std::size_t maxCharacters);

}  // namespace folio
