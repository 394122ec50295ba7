/*
 * Builds the English refusal texts for wizard fields, writing bounds and limits in decimal.
 */
#include "engine/settings/ValidationMessages.h"

namespace folio {

std::string IntegerMessage() { return "Please enter an integer."; }

std::string IntegerBetweenMessage(IntRange range) {
  // Bounds print as given: a range of 20 to 2000 gives "between 20 and 2000."
  return "Please enter an integer between " + std::to_string(range.min) + " and " +
         std::to_string(range.max) + ".";
}

std::string MaxCharactersMessage(std::size_t maxCharacters) {
  return "Please enter no more than " + std::to_string(maxCharacters) + " characters.";
}

}  // namespace folio
