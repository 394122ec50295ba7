/*
 * Collects the rules for deleting lines, each being a kind picked in the editable list plus a
 * text. 删除 and 应用 both append the current kind and text to rules, and only 删除 then empties the
 * text field. 清空 empties both the text and the list. The read-only count field shows rules.size()
 * through ruleCountShown. Each handler reads the controls first and shows them again last, so that
 * fields and controls stay in step.
 */
#include "wizard/CStep2.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

// The shown count is read like any number field, within the list's size.
constexpr IntRange kRuleCountRange{0, kMaxDeleteRules};

// Editable but with NoInsert, so typed text never becomes a list item; when the fields are shown,
// DataExchange selects the first item that begins with the text.
QComboBox* MakeKindBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // In the list's sorted order.
  box->addItems({FromCp936(kRuleKindContains), FromCp936(kRuleKindStarts)});
  return box;
}

}  // namespace

// ruleKind starts as the first item in the list.
CStep2::CStep2()
    : WizardStep(QStringLiteral("第二步——文本设置"), 355, 86, QStringLiteral("MS Shell Dlg")),
      ruleKind(kRuleKindContains) {
  Place(new QLabel(QStringLiteral("删除满足以下条件的行"), this), 0, 7, 7, 81, 8);
  kindBox_ = MakeKindBox(this);
  Place(kindBox_, 1006, 7, 22, 36, 14);
  textEdit_ = new QLineEdit(this);
  Place(textEdit_, 1000, 51, 22, 286, 14);
  connect(AddButton(QStringLiteral("清空"), 1003, 170, 44, 50, 14), &QPushButton::clicked, this,
          &CStep2::OnClearRules);
  connect(AddButton(QStringLiteral("删除"), 1004, 227, 44, 50, 14), &QPushButton::clicked, this,
          [this] { OnAddRule(true); });
  connect(AddButton(QStringLiteral("应用"), 1005, 286, 44, 50, 14), &QPushButton::clicked, this,
          [this] { OnAddRule(false); });
  Place(new QLabel(QStringLiteral("已经设定删除"), this), 0, 66, 47, 49, 8);
  countEdit_ = new QLineEdit(this);
  // The count is made to look like a label: it is read-only, has no frame, takes no focus, and its
  // background is painted in the window colour.
  countEdit_->setReadOnly(true);
  countEdit_->setFrame(false);
  countEdit_->setFocusPolicy(Qt::NoFocus);
  QPalette plain = countEdit_->palette();
  plain.setColor(QPalette::Base, plain.color(QPalette::Window));
  countEdit_->setPalette(plain);
  Place(countEdit_, 1001, 117, 45, 23, 12);
  Place(new QLabel(QStringLiteral("行"), this), 0, 146, 47, 9, 8);
  connect(AddButton(QStringLiteral("上一步"), 1007, 170, 65, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(true, false, false); });
  connect(AddButton(QStringLiteral("下一步"), 1008, 227, 65, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(true, true, false); });
  connect(AddButton(QStringLiteral("取消"), 1009, 286, 65, 50, 14), &QPushButton::clicked, this,
          [this] { Leave(false, false, false); });
}

void CStep2::ExchangeData(DataExchange& exchange) {
  exchange.Text(kindBox_, ruleKind, kMaxRuleKindBytes);
  exchange.Text(textEdit_, ruleText, kMaxRuleTextBytes);
  exchange.Integer(countEdit_, ruleCountShown, kRuleCountRange);
}

void CStep2::OnAddRule(bool emptyTextAfter) {
  // A refused field, such as an over-long text, adds no rule.
  if (!ReadControls()) return;
  if (ruleText.empty()) {
    ShowMessage(this, QStringLiteral("文本不能为空！"));
    return;
  }
  // The limit is checked before appending, so the list never grows past kMaxDeleteRules and the
  // count read back always fits kRuleCountRange.
  if (rules.size() >= kMaxDeleteRules) {
    ShowMessage(this, QStringLiteral("最多只能设定 %1 条删除规则。").arg(kMaxDeleteRules));
    return;
  }
  rules.emplace_back(ruleKind, ruleText);
  // The count is refreshed here, so the next ShowFields puts the list's size into the count field.
  ruleCountShown = std::int32_t(rules.size());
  // Only 删除 passes true; 应用 keeps the text in the field for the next rule.
  if (emptyTextAfter) ruleText.clear();
  ShowFields();
}

void CStep2::OnClearRules() {
  // The result of reading is ignored: clearing goes ahead even after a refusal, and ruleKind keeps
  // whatever it held.
  ReadControls();
  ruleText.clear();
  rules.clear();
  ruleCountShown = 0;
  ShowFields();
}

}  // namespace folio
