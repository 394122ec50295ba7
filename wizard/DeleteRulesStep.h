#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/settings/BookSettings.h"
#include "wizard/WizardStep.h"

class QComboBox;
class QLineEdit;

namespace folio {

// Step 2 of the make-book wizard: the rules that delete lines from the text,
// up to 20, kept in the order they were added. Its buttons leave the step
// without reading what was typed but not added.
class DeleteRulesStep : public WizardStep {
  Q_OBJECT

 public:
  DeleteRulesStep();

  // The rule being typed: its kind in UTF-8, its text in line bytes.
  std::string ruleKind;
  std::string ruleText;
  // The number in the "已经设定删除 … 行" row, kept equal to the list's size.
  std::int32_t ruleCountShown = 0;

  // The list, at most kMaxDeleteRules.
  std::vector<DeleteRule> rules;

 protected:
  void exchangeData(DataExchange& exchange) override;

 private:
  // 应用 and 删除: adds the typed rule; 删除 then empties the text field.
  void onAddRule(bool emptyTextAfter);
  void onClearRules();

  QComboBox* kindBox_;
  QLineEdit* textEdit_;
  QLineEdit* countEdit_;
};

}  // namespace folio
