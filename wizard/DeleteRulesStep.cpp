/*
 * Step 2's dialog: a kind chooser and a text field for the rule being typed, a read-only count,
 * and six buttons. The add and clear handlers first read the controls into the public fields with
 * readControls, then change the rule list, and write the fields back with showFields, so the count
 * always follows rules.size(). exchangeData pairs each control with its field and its byte or
 * range limit. The back, next and cancel buttons call leave with the flags that runMakeBookWizard
 * reads as proceed and forward.
 */
#include "wizard/DeleteRulesStep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/settings/BookDefaults.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/ControlWidths.h"

namespace folio {

namespace {

// The shown count is read like any number field, within the list's size.
constexpr IntRange kRuleCountRange{0, kMaxDeleteRules};

// Editable with NoInsert: any kind can be typed, but typing never adds an item to the list;
// exchangeData bounds it to kMaxRuleKindBytes.
QComboBox* makeKindBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // In the list's sorted order.
  box->addItems({QString::fromUtf8(kRuleKindContains.data(), qsizetype(kRuleKindContains.size())),
                 QString::fromUtf8(kRuleKindStarts.data(), qsizetype(kRuleKindStarts.size()))});
  return box;
}

// A field that shows the count as a label would, with no frame and no focus.
QLineEdit* makeCountEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setReadOnly(true);
  edit->setFrame(false);
  edit->setFocusPolicy(Qt::NoFocus);
  QPalette plain = edit->palette();
  // The field's background takes the window's colour, so it blends into the dialog like the labels
  // around it.
  plain.setColor(QPalette::Base, plain.color(QPalette::Window));
  edit->setPalette(plain);
  // Wide enough for three digits.
  edit->setFixedWidth(widthForText(edit, QStringLiteral("000")));
  return edit;
}

}  // namespace

// ruleKind starts as the "contains" kind, so the first showFields puts that kind in the box.
DeleteRulesStep::DeleteRulesStep()
    : WizardStep(QStringLiteral("第二步——文本设置"), QStringLiteral("MS Shell Dlg")),
      ruleKind(kRuleKindContains) {
  // Made in the order in which Tab goes through them.
  auto* heading = new QLabel(QStringLiteral("删除满足以下条件的行"), this);
  kindBox_ = withId(makeKindBox(this), 1006);
  textEdit_ = withId(new QLineEdit(this), 1000);
  QPushButton* clear = addButton(QStringLiteral("清空"), 1003);
  QPushButton* remove = addButton(QStringLiteral("删除"), 1004);
  QPushButton* apply = addButton(QStringLiteral("应用"), 1005);
  auto* countBefore = new QLabel(QStringLiteral("已经设定删除"), this);
  countEdit_ = withId(makeCountEdit(this), 1001);
  auto* countAfter = new QLabel(QStringLiteral("行"), this);
  QPushButton* back = addButton(QStringLiteral("上一步"), 1007);
  QPushButton* next = addButton(QStringLiteral("下一步"), 1008);
  QPushButton* cancel = addButton(QStringLiteral("取消"), 1009);
  connect(clear, &QPushButton::clicked, this, &DeleteRulesStep::onClearRules);
  // Both buttons add the typed rule; true makes 删除 empty the text afterwards, while 应用 leaves it
  // for the next rule.
  connect(remove, &QPushButton::clicked, this, [this] { onAddRule(true); });
  connect(apply, &QPushButton::clicked, this, [this] { onAddRule(false); });
  // runMakeBookWizard reads the first flag as proceed and the second as forward: back gives (true,
  // false), next (true, true), cancel (false, …).
  connect(back, &QPushButton::clicked, this, [this] { leave(true, false, false); });
  connect(next, &QPushButton::clicked, this, [this] { leave(true, true, false); });
  connect(cancel, &QPushButton::clicked, this, [this] { leave(false, false, false); });

  // About as wide as the field always was: 40 characters of a rule.
  textEdit_->setMinimumWidth(widthForText(textEdit_, QString(40, u'书')));
  auto* rule = new QHBoxLayout;
  rule->addWidget(kindBox_);
  rule->addWidget(textEdit_, 1);
  auto* count = new QHBoxLayout;
  count->addWidget(countBefore);
  count->addWidget(countEdit_);
  count->addWidget(countAfter);
  // Two rows of buttons in the same three columns, the count left of them.
  giveSameWidth({clear, remove, apply, back, next, cancel});
  auto* buttons = new QGridLayout;
  // The stretching empty column 0 pushes the count and the buttons to the right edge.
  buttons->setColumnStretch(0, 1);
  buttons->addLayout(count, 0, 1);
  buttons->addWidget(clear, 0, 2);
  buttons->addWidget(remove, 0, 3);
  buttons->addWidget(apply, 0, 4);
  buttons->addWidget(back, 1, 2);
  buttons->addWidget(next, 1, 3);
  buttons->addWidget(cancel, 1, 4);
  auto* column = new QVBoxLayout(this);
  // The dialog takes its layout's size and cannot be resized.
  column->setSizeConstraint(QLayout::SetFixedSize);
  column->addWidget(heading);
  column->addLayout(rule);
  column->addLayout(buttons);
}

void DeleteRulesStep::exchangeData(DataExchange& exchange) {
  exchange.text(kindBox_, ruleKind, kMaxRuleKindBytes);
  exchange.lineText(textEdit_, ruleText, kMaxRuleTextBytes);
  // The count is checked against 0..kMaxDeleteRules like any number field.
  exchange.integer(countEdit_, ruleCountShown, kRuleCountRange);
}

void DeleteRulesStep::onAddRule(bool emptyTextAfter) {
  // Nothing changes if the controls cannot be read.
  if (!readControls()) return;
  if (ruleText.empty()) {
    showMessage(this, QStringLiteral("文本不能为空！"));
    return;
  }
  // The emptiness check comes first, so an empty rule is refused even when the list is full; with
  // kMaxDeleteRules rules already held, the message names that limit and nothing is added.
  if (rules.size() >= kMaxDeleteRules) {
    showMessage(this, QStringLiteral("最多只能设定 %1 条删除规则。").arg(kMaxDeleteRules));
    return;
  }
  rules.emplace_back(ruleKind, ruleText);
  // Kept equal to the list's size, so the next showFields displays the new count.
  ruleCountShown = std::int32_t(rules.size());
  // Cleared only after emplace_back, so the stored rule keeps its text.
  if (emptyTextAfter) ruleText.clear();
  showFields();
}

void DeleteRulesStep::onClearRules() {
  // The result is ignored, so clearing goes ahead either way; ruleKind is the only typed value
  // left as read.
  readControls();
  ruleText.clear();
  rules.clear();
  ruleCountShown = 0;
  showFields();
}

}  // namespace folio
