#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/BookDefaults.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;

namespace folio {

// Moves a dialog's values between its fields and its controls. Showing puts
// every field into its control. Reading takes the controls in the order the
// dialog lists them and stops at the first that refuses its value: the
// refusal is shown with an exclamation mark, the focus goes to that control,
// and the fields after it keep what they held. A refused number or text
// that could be read is still kept in its field, as it was typed.
class DataExchange {
 public:
  enum class Direction { kShow, kRead };

  DataExchange(QWidget* dialog, Direction direction);

  bool reading() const { return direction_ == Direction::kRead; }
  bool failed() const { return failed_; }

  // A text (UTF-8) of at most maxBytes bytes in code page 936. Shown, the field also
  // refuses typing beyond that.
  void text(QLineEdit* edit, std::string& field, std::size_t maxBytes);
  // The same for a text that may hold any character, in line bytes (see
  // engine/text/LineBytes.h): what a rule matches in the novel.
  void lineText(QLineEdit* edit, std::string& field, std::size_t maxBytes);
  // Shown, the first list item that begins with the text (ignoring case) is
  // selected, or the text is put in unchanged; typing is not limited.
  void text(QComboBox* box, std::string& field, std::size_t maxBytes);
  // A number: after spaces, an optionally signed integer, whatever follows
  // it ignored.
  void integer(QLineEdit* edit, std::int32_t& field, IntRange range);
  void check(QCheckBox* box, bool& field);

 private:
  void readText(QWidget* control, const QString& text, std::string& field, std::size_t maxBytes);
  void refuse(QWidget* control, const std::string& message);

  QWidget* dialog_;
  Direction direction_;
  bool failed_ = false;
};

// The leading integer of `text` as the number fields read it, or nothing
// when the text does not begin with one. Numbers beyond 32 bits come back
// at the nearest bound.
std::optional<std::int32_t> leadingInteger(const QString& text);

}  // namespace folio
