#pragma once

#include <QLineEdit>
#include <QValidator>
#include <cstddef>

namespace folio {

// Refuses any edit that would make a field longer than `maxBytes` bytes of
// code page 936, the unit in which the settings limit their texts. Text put
// in by the program itself (setText) is not held to it.
class ByteLimitValidator : public QValidator {
 public:
  ByteLimitValidator(std::size_t maxBytes, QObject* parent);
  State validate(QString& input, int& position) const override;

 private:
  std::size_t maxBytes_;
};

// A one-line field that takes only digits from the keyboard, and for a
// field of values below zero a minus sign in front of them. Pasted text is
// taken as it is; the field's reader decides what a number is.
class DigitsOnlyEdit : public QLineEdit {
 public:
  enum class Sign { kNone, kLeadingMinus };
  explicit DigitsOnlyEdit(QWidget* parent, Sign sign = Sign::kNone);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Whether typing `typed` would leave the field a number being written.
  bool takes(const QString& typed) const;

  Sign sign_;
};

}  // namespace folio
