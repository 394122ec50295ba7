/*
 * Finds chapter headings among a book's lines and gives each its page. ChapterFinder::Look is
 * called for each line as it joins the book text, with its offset there, and keeps candidates. A
 * candidate is either a line that matches the user's wide regular expression, or a line that
 * ReadHeadingLine accepts. ReadHeadingLine first runs a cheap byte test (MayBeHeading), then
 * decodes the line to code points and parses it as a numbered, English or named heading. Once
 * every line has been seen, Chapters keeps all pattern matches, or the longest rising run of one
 * indent-and-unit group plus the named parts at that indent, and pages each through PageOfOffset.
 */
#include "engine/text/Chapters.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "engine/encoding/Utf8.h"
#include "engine/text/BookText.h"
#include "engine/text/LineBytes.h"

namespace folio {
namespace {

// Caps the trimmed heading in characters. Both the built-in rule and a user pattern also skip any
// line over 4 * 40 + 64 = 224 bytes before decoding it.
constexpr std::size_t kLongestHeading = 40;  // characters
// The unit given to "Chapter N" headings, so that they group apart from every Chinese unit.
constexpr char32_t kChapterUnit = 'C';

constexpr std::u32string_view kUnits = U"章回节卷集部篇";
constexpr std::array<std::u32string_view, 8> kNamedParts = {U"序章", U"序言", U"楔子", U"引子",
                                                            U"前言", U"尾声", U"后记", U"番外"};

// Besides ASCII space, tab and carriage return, blanks include U+3000 and the no-break space
// U+00A0; blanks make up the indent and are trimmed.
bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == 0x3000 || c == 0xA0; }

// What may stand between a named part and its title.
bool IsSeparator(char32_t c) {
  return IsBlank(c) || std::u32string_view(U"：:、·.．—-").find(c) != std::u32string_view::npos;
}

// Returns values 0 to 9 for half-width, full-width and Chinese digits, including the alternative
// forms of zero and two; unit characters are not digits.
std::optional<int> DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= U'０' && c <= U'９') return int(c - U'０');
  constexpr std::u32string_view kDigits = U"〇一二三四五六七八九";
  if (const std::size_t at = kDigits.find(c); at != std::u32string_view::npos) return int(at);
  if (c == U'零') return 0;
  if (c == U'两') return 2;
  return std::nullopt;
}

std::optional<std::int64_t> UnitValue(char32_t c) {
  switch (c) {
    case U'十':
      return 10;
    case U'百':
      return 100;
    case U'千':
      return 1000;
    case U'万':
      return 10000;
    default:
      return std::nullopt;
  }
}

bool IsNumeral(char32_t c) { return DigitValue(c).has_value() || UnitValue(c).has_value(); }

// A line of line bytes (see LineBytes.h) as characters.
std::u32string Decoded(std::string_view line) {
  const std::string utf8 = LineBytesToUtf8(line);
  std::u32string text;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (c) {
      text += *c;
    } else {
      // A byte that starts no valid character becomes U+FFFD and exactly one byte is skipped, so
      // decoding always reaches the end of the line.
      text += U'\uFFFD';
      ++pos;
    }
  }
  return text;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) AppendUtf8(out, c);
  return out;
}

bool StartsWithChapterWord(std::u32string_view text) {
  constexpr std::u32string_view kWord = U"chapter";
  if (text.size() < kWord.size()) return false;
  for (std::size_t i = 0; i < kWord.size(); ++i) {
    // Only ASCII letters are folded, so "CHAPTER" and "Chapter" match but full-width letters do
    // not.
    const char32_t c = text[i] >= 'A' && text[i] <= 'Z' ? text[i] - 'A' + 'a' : text[i];
    if (c != kWord[i]) return false;
  }
  return true;
}

// "第" numeral unit, then anything.
std::optional<std::pair<char32_t, std::int64_t>> NumberedHeading(std::u32string_view text) {
  if (text.empty() || text.front() != U'第') return std::nullopt;
  std::size_t end = 1;
  while (end < text.size() && IsNumeral(text[end])) ++end;
  // The prefix needs at least one numeral and then a unit character. "第十二章 风起" gives unit 章 and
  // number 12, while "第十二" (no unit) and "第章" (no numeral) fail.
  if (end == 1 || end == text.size() || kUnits.find(text[end]) == std::u32string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::int64_t> number = ChapterNumber(text.substr(1, end - 1));
  if (!number) return std::nullopt;
  return std::pair{text[end], *number};
}

// "Chapter" blanks digits, then nothing or a separator and a title.
std::optional<std::int64_t> EnglishHeading(std::u32string_view text) {
  if (!StartsWithChapterWord(text)) return std::nullopt;
  // 7 is the length of "chapter". At least one blank must follow it, so "Chapter12" is refused.
  std::size_t at = 7;
  const std::size_t blanks = at;
  while (at < text.size() && IsBlank(text[at])) ++at;
  if (at == blanks) return std::nullopt;
  const std::size_t digits = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  // Only ASCII digits are read, followed by the end or a separator: "Chapter 12: Dawn" gives 12,
  // and "Chapter 12b" gives nothing.
  if (at == digits || (at < text.size() && !IsSeparator(text[at]))) return std::nullopt;
  return ChapterNumber(text.substr(digits, at - digits));
}

bool NamedHeading(std::u32string_view text) {
  return std::ranges::any_of(kNamedParts, [text](std::u32string_view word) {
    // The word must end the text or be followed by a separator, so a longer word that merely
    // begins with it is not taken.
    return text.starts_with(word) && (text.size() == word.size() || IsSeparator(text[word.size()]));
  });
}

// The longest run of candidates, in the text's order, whose numbers rise:
// the positions in `numbers` that make it.
std::vector<std::size_t> LongestRisingRun(const std::vector<std::int64_t>& numbers) {
  std::vector<std::size_t> tails;  // of each run length, the position that ends it lowest
  std::vector<std::size_t> before(numbers.size(), numbers.size());
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    // lower_bound finds the first run length whose tail is not below numbers[i]. Equal numbers
    // therefore replace a tail instead of extending a run, so the run rises strictly; before[i]
    // records the tail of the run one shorter.
    const auto place = std::ranges::lower_bound(tails, numbers[i], {},
                                                [&numbers](std::size_t t) { return numbers[t]; });
    if (place != tails.begin()) before[i] = *(place - 1);
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<std::size_t> run;
  // numbers.size() marks "no predecessor" and ends the walk back. For the numbers 1 3 2 4, tails
  // end as positions 0 2 3; walking 3, 2, 0 and reversing gives the numbers 1 2 4. An empty input
  // gives an empty run.
  for (std::size_t i = tails.empty() ? numbers.size() : tails.back(); i < numbers.size();
       i = before[i]) {
    run.push_back(i);
  }
  std::ranges::reverse(run);
  return run;
}

// Most lines are no heading, and a book has a great many: only a line whose
// first character after its blanks (code page 936 bytes, which GB18030
// shares) is 第, the first of a named part or a C is decoded.
bool MayBeHeading(std::string_view line) {
  // Skips leading ASCII blanks and two-byte full-width spaces, the same indent that
  // ReadHeadingLine trims after decoding.
  std::size_t at = 0;
  for (;;) {
    if (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) {
      ++at;
    } else if (line.substr(at).starts_with("\xA1\xA1")) {  // the full-width space
      at += 2;
    } else {
      break;
    }
  }
  constexpr std::array<std::string_view, 9> kFirsts = {
      "\xB5\xDA" /* 第 */, "\xD0\xF2" /* 序 */, "\xD0\xA8" /* 楔 */,
      "\xD2\xFD" /* 引 */, "\xC7\xB0" /* 前 */, "\xCE\xB2" /* 尾 */,
      "\xBA\xF3" /* 后 */, "\xB7\xAC" /* 番 */, "C"};
  const std::string_view rest = line.substr(at);
  // A lower-case c also passes, because the English word is matched in either case.
  return (!rest.empty() && (rest[0] == 'c')) ||
         std::ranges::any_of(kFirsts,
                             [rest](std::string_view first) { return rest.starts_with(first); });
}

// wchar_t holds a whole code point on this system.
static_assert(sizeof(wchar_t) == sizeof(char32_t));

// Unlike Decoded, any invalid UTF-8 makes the whole result nullopt, and CheckChapterPattern
// reports that case.
std::optional<std::wstring> WideText(std::string_view utf8) {
  std::wstring wide;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (!c) return std::nullopt;
    wide += wchar_t(*c);
  }
  return wide;
}

}  // namespace

std::optional<std::int64_t> ChapterNumber(std::u32string_view numeral) {
  if (numeral.empty()) return std::nullopt;
  // If any unit character is present, the numeral is read positionally; otherwise it is read digit
  // by digit.
  const bool positional =
      std::ranges::any_of(numeral, [](char32_t c) { return UnitValue(c).has_value(); });
  std::int64_t total = 0;
  if (!positional) {
    // Digit by digit: "一零零" is 100, "12" is 12.
    for (const char32_t c : numeral) {
      const std::optional<int> digit = DigitValue(c);
      // The check comes before multiplying, so the total stays far inside int64. A numeral past
      // 100,000,000 is refused.
      if (!digit || total > 100'000'000) return std::nullopt;
      total = total * 10 + *digit;
    }
    return total;
  }
  std::int64_t section = 0;  // below 万
  std::int64_t digit = 0;
  for (const char32_t c : numeral) {
    if (const std::optional<int> d = DigitValue(c)) {
      digit = *d;
    } else if (*UnitValue(c) == 10000) {
      total = (total + section + digit) * 10000;
      section = digit = 0;
    } else {
      // "十" alone is ten; "一百一" is a hundred and one, as chapters count.
      section += (digit == 0 ? 1 : digit) * *UnitValue(c);
      digit = 0;
    }
    if (total > 100'000'000) return std::nullopt;
  }
  // A pending digit adds as ones: "一百二十" gives 100 + 20 = 120, and "一百零五" gives 100 + 5 = 105.
  return total + section + digit;
}

std::optional<HeadingLine> ReadHeadingLine(std::string_view line) {
  // The byte bound and the first-character gate turn most lines away before any decoding is done.
  if (line.size() > 4 * kLongestHeading + 64 || !MayBeHeading(line)) return std::nullopt;
  const std::u32string text = Decoded(line);
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = text.size();
  while (end > start && IsBlank(text[end - 1])) --end;
  const std::u32string_view trimmed = std::u32string_view(text).substr(start, end - start);
  // Empty lines, and lines over 40 characters after trimming, are not headings.
  if (trimmed.empty() || trimmed.size() > kLongestHeading) return std::nullopt;
  // The indent counts leading blank characters. unit and number stay 0 when the line is a named
  // part.
  HeadingLine heading{ToUtf8(trimmed), start, 0, 0};
  // The numbered form is tried first, then the English form, then the named parts.
  if (const auto numbered = NumberedHeading(trimmed)) {
    std::tie(heading.unit, heading.number) = *numbered;
  } else if (const auto english = EnglishHeading(trimmed)) {
    heading.unit = kChapterUnit;
    heading.number = *english;
  } else if (!NamedHeading(trimmed)) {
    return std::nullopt;
  }
  return heading;
}

ChapterFinder::ChapterFinder(const std::string& pattern) {
  // A pattern that CheckChapterPattern refuses is dropped, and the built-in rule is used instead.
  // A pattern it accepts is valid UTF-8, so WideText yields a value.
  if (!pattern.empty() && !CheckChapterPattern(pattern)) pattern_.emplace(*WideText(pattern));
}

namespace {

// What is wrong with a pattern, as the user reads it: the library's own
// reasons are English.
std::string PatternMistake(std::regex_constants::error_type code) {
  namespace rc = std::regex_constants;
  // Maps the library's error codes to a message for the user; any code not listed here gets the
  // last message.
  if (code == rc::error_paren) return "圆括号 ( ) 不成对";
  if (code == rc::error_brack) return "方括号 [ ] 不成对";
  if (code == rc::error_brace) return "花括号 { } 不成对";
  if (code == rc::error_badbrace) return "花括号里的次数无效";
  if (code == rc::error_range) return "方括号里的字符范围无效";
  if (code == rc::error_ctype) return "字符类的名字无效";
  if (code == rc::error_collate) return "排序元素的名字无效";
  if (code == rc::error_escape) return "反斜杠 \\ 后面的字符无效，或表达式以反斜杠结尾";
  if (code == rc::error_backref) return "反向引用的组不存在";
  if (code == rc::error_badrepeat) return "重复符号 * + ? 或 { } 前面没有可以重复的内容";
  return "表达式太复杂";
}

}  // namespace

std::optional<std::string> CheckChapterPattern(const std::string& pattern) {
  const std::optional<std::wstring> wide = WideText(pattern);
  if (!wide) return "有不是 UTF-8 文字的字节";
  // The library takes a pattern that starts by repeating nothing for a
  // mistake of brackets.
  if (!wide->empty() && std::wstring_view(L"*+?").find(wide->front()) != std::wstring_view::npos) {
    return PatternMistake(std::regex_constants::error_badrepeat);
  }
  try {
    // The expression is built only to see whether the library throws; std::wregex uses the
    // ECMAScript grammar by default.
    std::wregex checked(*wide);
    return std::nullopt;
  } catch (const std::regex_error& error) {
    return PatternMistake(error.code());
  }
}

void ChapterFinder::Look(std::int32_t line, std::string_view text, std::size_t offset) {
  if (pattern_) {
    // Uses the same 224-byte bound and 40-character trimmed limit as ReadHeadingLine.
    if (text.size() > 4 * kLongestHeading + 64) return;
    const std::u32string decoded = Decoded(text);
    std::size_t start = 0;
    while (start < decoded.size() && IsBlank(decoded[start])) ++start;
    std::size_t end = decoded.size();
    while (end > start && IsBlank(decoded[end - 1])) --end;
    if (end == start || end - start > kLongestHeading) return;
    const std::string title = ToUtf8(std::u32string_view(decoded).substr(start, end - start));
    // The line as it stands, blanks and all, so that a pattern may ask for
    // an indent.
    if (std::regex_search(std::wstring(decoded.begin(), decoded.end()), *pattern_)) {
      // Pattern candidates keep unit 0, and Chapters never groups them.
      candidates_.push_back({HeadingLine{title, start, 0, 0}, line, offset});
    }
    return;
  }
  if (std::optional<HeadingLine> heading = ReadHeadingLine(text)) {
    candidates_.push_back({std::move(*heading), line, offset});
  }
}

std::vector<Chapter> ChapterFinder::Chapters(std::size_t bookTextBytes,
                                             std::int32_t pageBytes) const {
  std::vector<std::size_t> chosen;
  if (pattern_) {
    // Every match is kept, in the order Look received them.
    for (std::size_t i = 0; i < candidates_.size(); ++i) chosen.push_back(i);
    return Paged(chosen, bookTextBytes, pageBytes);
  }
  // The numbered headings by indent and unit, each group's rising run.
  std::map<std::pair<std::size_t, char32_t>, std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const HeadingLine& h = candidates_[i].heading;
    // Only numbered and English headings are grouped. The map orders its keys by indent, then by
    // unit.
    if (h.unit != 0) groups[{h.indent, h.unit}].push_back(i);
  }
  std::optional<std::size_t> indent;
  for (const auto& [key, members] : groups) {
    std::vector<std::int64_t> numbers;
    for (const std::size_t i : members) numbers.push_back(candidates_[i].heading.number);
    std::vector<std::size_t> run = LongestRisingRun(numbers);
    // Ties go to the smaller indent, which the map gives first.
    if (run.size() <= chosen.size()) continue;
    chosen.clear();
    for (const std::size_t at : run) chosen.push_back(members[at]);
    // The winning group's indent decides which named parts are kept.
    indent = key.first;
  }
  for (std::size_t i = 0; i < candidates_.size(); ++i) {
    const HeadingLine& h = candidates_[i].heading;
    // When there is no numbered group, every named part is kept; otherwise only those at the
    // winning indent.
    if (h.unit == 0 && (!indent || h.indent == *indent)) chosen.push_back(i);
  }
  // Candidate indices follow the text, so sorting restores text order after the run and the named
  // parts were mixed.
  std::ranges::sort(chosen);
  return Paged(chosen, bookTextBytes, pageBytes);
}

std::vector<Chapter> ChapterFinder::Paged(const std::vector<std::size_t>& chosen,
                                          std::size_t bookTextBytes, std::int32_t pageBytes) const {
  std::vector<Chapter> chapters;
  for (const std::size_t i : chosen) {
    const Candidate& c = candidates_[i];
    // PageOfOffset places any offset beyond the full pages on the last page.
    chapters.push_back(
        {c.line, c.heading.title, c.offset, PageOfOffset(c.offset, bookTextBytes, pageBytes)});
  }
  return chapters;
}

}  // namespace folio
