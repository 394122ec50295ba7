#include "engine/text/TextPreparation.h"

#include "engine/text/Clusters.h"
#include "engine/text/LineBytes.h"

namespace folio {

namespace {

// A starts-with rule looks at the start alone, not along a line that may be
// megabytes long.
bool RuleMatches(std::string_view line, const DeleteRule& rule) {
  switch (rule.Kind()) {
    case DeleteRuleKind::kStartsWith:
      return line.starts_with(rule.Text());
    case DeleteRuleKind::kContains:
      return FindAtCharacterBoundary(line, rule.Text()) != std::string_view::npos;
  }
  return false;
}

}  // namespace

// The whole line, zero bytes included: what follows one is drawn like the
// rest, so a rule must see it too.
std::size_t FindAtCharacterBoundary(std::string_view line, std::string_view needle) {
  if (needle.empty()) return 0;
  for (std::size_t pos = 0; pos < line.size(); pos += LineCharacterBytes(line, pos)) {
    if (line.substr(pos).starts_with(needle)) return pos;
  }
  return std::string_view::npos;
}

std::string_view FilterLine(std::string_view line, const BookSettings& settings) {
  if (line.empty()) return {};
  for (const DeleteRule& rule : settings.rules) {
    if (RuleMatches(line, rule)) return {};
  }
  return line;
}

bool ShowsNothing(std::string_view cells) {
  for (std::size_t cell = 0; cell < cells.size(); cell += 2) {
    const std::string_view pair = cells.substr(cell, 2);
    if (pair != "  " && pair != "\xA1\xA1") return false;
  }
  return true;
}

std::string AlignToCells(std::string_view line) {
  std::string result;
  result.reserve(line.size() + line.size() / 2 + 2);
  AppendCells(result, line);
  return result;
}

// No reserve here: appended line by line to a whole book, growing by
// doubling keeps the appends linear.
void AppendCells(std::string& result, std::string_view line) {
  const std::size_t start = result.size();
  int singleRun = 0;
  int doubleRun = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      if (singleRun % 2 != 0) result += ' ';
      singleRun = 0;
      ++doubleRun;
      result += c;
    } else if (byte <= 0x0D && c != kNarrowCluster) {
      // Tabs, line breaks and other control bytes take no cell.
    } else {
      // A double-byte run of odd length ended on a lead byte whose trail byte
      // is this one: it completes that cell, so it counts into the run.
      if (doubleRun % 2 != 0) ++singleRun;
      doubleRun = 0;
      ++singleRun;
      result += c;
    }
  }
  if (singleRun % 2 != 0) result += ' ';
  if ((result.size() - start) % 2 != 0) result += ' ';
}

}  // namespace folio
