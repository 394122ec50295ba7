// Every prepared line is whole character cells: even length, no control
// byte but the half-width placeholder, every double-byte character of valid text at an even offset,
// and no character lost or changed on the way. The deletion rules either keep a line as it is or
// empty it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/encoding/Cp936.h"
#include "engine/settings/BookDefaults.h"
#include "engine/text/Clusters.h"
#include "engine/text/TextPreparation.h"
#include "fuzz/FuzzCheck.h"

namespace {

using folio::fuzz::Require;

// Control bytes take no cell, but for the one that stands for a half-width
// character code page 936 lacks (see engine/text/Clusters.h).
bool IsControl(unsigned char byte) {
  return byte <= 0x0D && byte != static_cast<unsigned char>(folio::kNarrowCluster);
}

// Text as a code page 936 reader walks it: whole characters, each lead byte
// with a trail byte that may follow it.
bool IsValidText(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte == 0x80 || byte == 0xFF) return false;
    if (!folio::IsLeadByte(byte)) continue;
    if (pos + 1 == text.size() || !folio::IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
      return false;
    }
    ++pos;
  }
  return true;
}

// The characters of a text without the control bytes and spaces that
// preparation may drop or add.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t bytes = folio::CharacterBytes(text, pos);
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (bytes == 2 || (!IsControl(byte) && byte != ' ')) {
      characters.push_back(text.substr(pos, bytes));
    }
    pos += bytes;
  }
  return characters;
}

void CheckAligned(std::string_view line) {
  const std::string cells = folio::AlignToCells(line);
  Require(cells.size() % 2 == 0, "a prepared line has an even length");
  std::string appended = "x";
  folio::AppendCells(appended, line);
  Require(appended == "x" + cells, "a line appended to others is prepared the same");
  for (const char c : cells) {
    Require(!IsControl(static_cast<unsigned char>(c)), "no byte 0x00-0x0D but 0x01 survives");
  }
  std::string withoutControls;
  for (const char c : line) {
    if (!IsControl(static_cast<unsigned char>(c))) withoutControls += c;
  }
  if (!IsValidText(withoutControls)) return;
  for (std::size_t pos = 0; pos < cells.size(); pos += folio::CharacterBytes(cells, pos)) {
    if (folio::CharacterBytes(cells, pos) == 2) {
      Require(pos % 2 == 0, "a double-byte character starts at an even offset");
    }
  }
  Require(Characters(cells) == Characters(withoutControls), "no character is lost or changed");
}

void CheckFiltered(FuzzedDataProvider& input, std::string_view line) {
  folio::BookSettings settings;
  const int ruleCount = input.ConsumeIntegralInRange<int>(0, folio::kMaxDeleteRules);
  for (int i = 0; i < ruleCount; ++i) {
    std::string word = input.ConsumeBool() ? std::string(folio::kRuleKindStarts)
                                           : input.ConsumeRandomLengthString(10);
    std::string text = input.ConsumeRandomLengthString(folio::kMaxRuleTextBytes);
    settings.rules.emplace_back(std::move(word), std::move(text));
  }
  const std::string_view filtered = folio::FilterLine(line, settings);
  Require(filtered.empty() || filtered == line, "a rule keeps a line whole or empties it");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string line = input.ConsumeRandomLengthString();
  CheckAligned(line);
  CheckFiltered(input, line);
  return 0;
}
