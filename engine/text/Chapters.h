#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

// A chapter of the book: the line that heads it, its title (the line
// trimmed, UTF-8), where the line starts in the book text and the page
// file that shows that place.
struct Chapter {
  std::int32_t line = 0;
  std::string title;
  std::size_t offset = 0;
  std::int32_t page = 0;
};

// A line that looks like a chapter heading: 第 + a number (Chinese
// numerals, or digits half- or full-width) + 章回节卷集部篇 alone or before a
// title; one of 序章 序言 楔子 引子 前言 尾声 后记 番外, alone or before a
// title; or "Chapter N". Never a line of more than 40 characters.
struct HeadingLine {
  std::string title;       // trimmed, UTF-8
  std::size_t indent = 0;  // blank characters before it
  char32_t unit = 0;       // 章, 回, ...; 'C' for "Chapter"; 0 for a named part
  std::int64_t number = 0;
};

// The heading `line` is (code page 936 bytes, or GB18030 where it holds
// characters code page 936 lacks), if it is one.
std::optional<HeadingLine> ReadHeadingLine(std::string_view line);

// The value of a chapter number: "一百二十", "一零零", "两千", "12", "１２";
// nothing for anything else.
std::optional<std::int64_t> ChapterNumber(std::u32string_view numeral);

// Collects a book's chapters from its lines as they join the book text, and
// keeps those that the book's own headings agree on. Real texts quote
// headings inside paragraphs ("第三十八回林潇湘魁夺菊花诗…") and begin
// paragraphs with a chapter's number ("第四回中既将…"); those lines are
// indented as paragraphs are, while a book's headings share one indent and
// one unit and count up. So the chapters are the numbered headings of the
// most common indent and unit whose numbers rise, the longest such run,
// and the named parts (楔子, 后记, ...) at that indent.
class ChapterFinder {
 public:
  // With a `pattern` (see BookSettings::chapterPattern, already checked by
  // CheckChapterPattern), every line of at most 40 characters that it
  // matches, trimmed, is a chapter; the built-in rule and the choosing by
  // indent and number are left out.
  explicit ChapterFinder(const std::string& pattern = {});

  // Line `line`, after the deletion rules, which starts at `offset` of the
  // book text.
  void Look(std::int32_t line, std::string_view text, std::size_t offset);

  // The chapters in the order of the text, each with the page that holds
  // its offset, when pages of `pageBytes` bytes cut a book text of
  // `bookTextBytes` (the last page taking what is past the full pages).
  std::vector<Chapter> Chapters(std::size_t bookTextBytes, std::int32_t pageBytes) const;

 private:
  struct Candidate {
    HeadingLine heading;
    std::int32_t line;
    std::size_t offset;
  };
  std::vector<Chapter> Paged(const std::vector<std::size_t>& chosen, std::size_t bookTextBytes,
                             std::int32_t pageBytes) const;

  std::vector<Candidate> candidates_;
  // Over characters, not UTF-8 bytes, so that "." is one character.
  std::optional<std::wregex> pattern_;
};

// Why `pattern` is no ECMAScript regular expression, if it is not.
std::optional<std::string> CheckChapterPattern(const std::string& pattern);

}  // namespace folio
