/*
 * Each call either writes a field into its control (showing) or reads and checks the control into
 * the field (reading). The first refusal sets failed_, and every later call returns at once, which
 * leaves the fields after it unchanged. refuse shows the warning, moves the focus and selects the
 * control's text so that it can be retyped. leadingInteger is the lenient number parser used both
 * here and by the preview.
 */
#include "wizard/DataExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <limits>

#include "engine/settings/ValidationMessages.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/FieldEdits.h"

namespace folio {

namespace {

// Only so much of a number field is read; a number is never longer.
constexpr qsizetype kNumberFieldBytes = 63;

// The first match wins: with items "Abc" and "ab" in that order, the text "ab" selects "Abc".
void selectByPrefix(QComboBox* box, const QString& text) {
  for (int i = 0; i < box->count(); ++i) {
    if (box->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
      box->setCurrentIndex(i);
      box->setEditText(box->itemText(i));
      return;
    }
  }
  box->setEditText(text);
}

}  // namespace

std::optional<std::int32_t> leadingInteger(const QString& text) {
  // Only the first 63 characters are looked at, so a longer run of digits is cut there.
  const QString head = text.left(kNumberFieldBytes);
  qsizetype i = 0;
  while (i < head.size() && (head[i] == u' ' || head[i] == u'\t')) ++i;
  bool negative = false;
  // A sign is taken once, after the leading blanks; "+" only moves past it.
  if (i < head.size() && (head[i] == u'-' || head[i] == u'+')) negative = head[i++] == u'-';
  const qsizetype digitsStart = i;
  std::int64_t value = 0;
  // Capping at one beyond INT32_MAX keeps the 64-bit value from overflowing on long digit runs.
  // "3000000000" caps at 2147483648 and clamps to 2147483647, while "-99999999999" becomes
  // -2147483648, the 32-bit minimum.
  constexpr std::int64_t kBeyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < head.size() && head[i] >= u'0' && head[i] <= u'9'; ++i) {
    value = std::min(value * 10 + (head[i].unicode() - u'0'), kBeyond);
  }
  // No digits after the blanks and sign, as in "-" or " x", means there is no number.
  if (i == digitsStart) return std::nullopt;
  if (negative) value = -value;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

DataExchange::DataExchange(QWidget* dialog, Direction direction)
    : dialog_(dialog), direction_(direction) {}

void DataExchange::text(QLineEdit* edit, std::string& field, std::size_t maxBytes) {
  if (failed_) return;
  if (!reading()) {
    // A byte limit is installed only when the edit has no validator, so an existing validator is
    // kept.
    if (!edit->validator()) edit->setValidator(new ByteLimitValidator(maxBytes, edit));
    edit->setText(QString::fromStdString(field));
    return;
  }
  readText(edit, edit->text(), field, maxBytes);
}

void DataExchange::lineText(QLineEdit* edit, std::string& field, std::size_t maxBytes) {
  if (failed_) return;
  if (!reading()) {
    if (!edit->validator()) edit->setValidator(new ByteLimitValidator(maxBytes, edit));
    edit->setText(fromLineBytes(field));
    return;
  }
  // Here the limit counts line bytes, not code page 936 bytes.
  field = toLineBytes(edit->text());
  if (field.size() > maxBytes) refuse(edit, MaxCharactersMessage(maxBytes));
}

void DataExchange::text(QComboBox* box, std::string& field, std::size_t maxBytes) {
  if (failed_) return;
  if (!reading()) {
    // Combo boxes get no validator, so their typing is not limited.
    selectByPrefix(box, QString::fromStdString(field));
    return;
  }
  readText(box, box->currentText(), field, maxBytes);
}

void DataExchange::readText(QWidget* control, const QString& text, std::string& field,
                            std::size_t maxBytes) {
  // The field takes the text even when the limit refuses it, as DataExchange promises.
  field = text.toStdString();
  // The limits count bytes of code page 936, as the classic fields did.
  if (toCp936(text).size() > maxBytes) refuse(control, MaxCharactersMessage(maxBytes));
}

void DataExchange::integer(QLineEdit* edit, std::int32_t& field, IntRange range) {
  if (failed_) return;
  if (!reading()) {
    edit->setText(QString::number(field));
    return;
  }
  const std::optional<std::int32_t> value = leadingInteger(edit->text());
  if (!value) {
    refuse(edit, IntegerMessage());
    return;
  }
  field = *value;
  // An out-of-range number is kept in the field before it is refused.
  if (!range.Contains(field)) refuse(edit, IntegerBetweenMessage(range));
}

void DataExchange::check(QCheckBox* box, bool& field) {
  if (failed_) return;
  if (reading()) {
    field = box->isChecked();
  } else {
    box->setChecked(field);
  }
}

void DataExchange::refuse(QWidget* control, const std::string& message) {
  // failed_ is set first so that every later exchange call does nothing.
  failed_ = true;
  showWarning(dialog_, QString::fromStdString(message));
  control->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
  // Only an editable combo box has a line edit whose text can be selected.
  if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit()) {
    box->lineEdit()->selectAll();
  }
}

}  // namespace folio
