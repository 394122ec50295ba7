#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace folio {

inline constexpr int kMaxDeleteRules = 20;

// The words the wizard's kind field offers.
inline constexpr std::string_view kRuleKindStarts = "开始";
inline constexpr std::string_view kRuleKindContains = "包含";

enum class DeleteRuleKind {
  kStartsWith,  // the line begins with the text
  kContains,    // the text stands anywhere in the line, on character boundaries
};

// What a word of the kind field means: only "开始", byte for byte, is
// starts-with; "包含" and anything else the user types is contains.
DeleteRuleKind RuleKindOf(std::string_view word);

// One line-deletion rule. The kind field is editable, so the word the user
// chose is kept as it was typed, and its meaning beside it.
class DeleteRule {
 public:
  // `word`: code page 936, at most 10 bytes; `text`: code page 936, 1 to
  // 255 bytes.
  DeleteRule(std::string word, std::string text)
      : word_(std::move(word)), text_(std::move(text)), kind_(RuleKindOf(word_)) {}

  const std::string& Word() const { return word_; }
  const std::string& Text() const { return text_; }
  DeleteRuleKind Kind() const { return kind_; }

  bool operator==(const DeleteRule&) const = default;

 private:
  std::string word_;
  std::string text_;
  DeleteRuleKind kind_;
};

}  // namespace folio
