/*
 * Turns horizontal Chinese punctuation into what a vertical column sets. VerticalStandIn first
 * swaps the curly quotes for corner brackets. VerticalPresentationForm then finds the Unicode
 * vertical form in a table sorted by the horizontal character. TakesVerticalForm joins these with
 * a list of marks that turn although they have no form of their own. SitsInTopRight separately
 * names the marks placed in the top-right quarter of the cell.
 */
#include "engine/font/VerticalForms.h"

#include <algorithm>
#include <array>
#include <utility>

namespace folio {
namespace {

// Sorted by the horizontal character.
constexpr std::array<std::pair<char32_t, char32_t>, 30> kPresentationForms{{
    {0x2013, 0xFE32},  // – en dash
    {0x2014, 0xFE31},  // — em dash
    {0x2015, 0xFE31},  // ― horizontal bar (code page 936's dash in some tables)
    {0x2025, 0xFE30},  // ‥
    {0x2026, 0xFE19},  // …
    {0x3001, 0xFE11},  // 、
    {0x3002, 0xFE12},  // 。
    {0x3008, 0xFE3F},  // 〈
    {0x3009, 0xFE40},  // 〉
    {0x300A, 0xFE3D},  // 《
    {0x300B, 0xFE3E},  // 》
    {0x300C, 0xFE41},  // 「
    {0x300D, 0xFE42},  // 」
    {0x300E, 0xFE43},  // 『
    {0x300F, 0xFE44},  // 』
    {0x3010, 0xFE3B},  // 【
    {0x3011, 0xFE3C},  // 】
    {0x3014, 0xFE39},  // 〔
    {0x3015, 0xFE3A},  // 〕
    {0x3016, 0xFE17},  // 〖
    {0x3017, 0xFE18},  // 〗
    {0xFF01, 0xFE15},  // ！
    {0xFF08, 0xFE35},  // （
    {0xFF09, 0xFE36},  // ）
    {0xFF0C, 0xFE10},  // ，
    {0xFF1A, 0xFE13},  // ：
    {0xFF1B, 0xFE14},  // ；
    {0xFF1F, 0xFE16},  // ？
    {0xFF3B, 0xFE47},  // ［
    {0xFF3D, 0xFE48},  // ］
}};

// Marks with no presentation form that still lie across a horizontal line.
bool TurnsWithoutForm(char32_t c) {
  // None of these has an entry in kPresentationForms, so TakesVerticalForm would miss them without
  // this list.
  return c == 0xFF5B || c == 0xFF5D ||  // ｛ ｝ (their forms are not in every face)
         c == 0xFF5E || c == 0x301C ||  // ～ 〜
         c == 0xFF0E || c == 0xFF3F ||  // ． ＿
         c == 0x2500 || c == 0x2501;    // ─ ━, which novels use for dashes
}

}  // namespace

char32_t VerticalStandIn(char32_t c) {
  switch (c) {
    case 0x201C:
      return 0x300C;
    case 0x201D:
      return 0x300D;
    case 0x2018:
      return 0x300E;
    case 0x2019:
      return 0x300F;
    default:
      return c;
  }
}

std::optional<char32_t> VerticalPresentationForm(char32_t c) {
  // lower_bound finds the entry only because kPresentationForms stays sorted by its first member.
  // U+3001 lands on {0x3001, 0xFE11}, while U+3003 lands on {0x3008, …}, whose key differs, so it
  // gets nothing.
  const auto found = std::lower_bound(
      kPresentationForms.begin(), kPresentationForms.end(), c,
      [](const std::pair<char32_t, char32_t>& form, char32_t key) { return form.first < key; });
  if (found == kPresentationForms.end() || found->first != c) return std::nullopt;
  return found->second;
}

bool TakesVerticalForm(char32_t c) {
  const char32_t standIn = VerticalStandIn(c);
  return standIn != c || VerticalPresentationForm(c) || TurnsWithoutForm(c);
}

// Both the full-width marks and their U+FE10–FE16 forms are listed, so the answer is the same
// before or after a presentation form is swapped in.
bool SitsInTopRight(char32_t c) {
  switch (c) {
    case 0x3002:
    case 0xFF0C:
    case 0x3001:
    case 0xFF0E:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF01:
    case 0xFF1F:
    case 0xFE10:
    case 0xFE11:
    case 0xFE12:
    case 0xFE13:
    case 0xFE14:
    case 0xFE15:
    case 0xFE16:
      return true;
    default:
      return false;
  }
}

}  // namespace folio
