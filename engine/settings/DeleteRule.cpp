/*
 * Maps the typed kind word to a rule kind; any unknown word means contains.
 */
#include "engine/settings/DeleteRule.h"

namespace folio {

DeleteRuleKind RuleKindOf(std::string_view word) {
  return word == kRuleKindStarts ? DeleteRuleKind::kStartsWith : DeleteRuleKind::kContains;
}

}  // namespace folio
