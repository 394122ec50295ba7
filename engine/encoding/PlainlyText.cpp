#include "engine/encoding/PlainlyText.h"

#include <optional>

#include "engine/encoding/Utf8.h"

namespace folio {

namespace {

// What a character is to the judgement. Letters carry their script, so that
// words are seen; the scripts beyond the two-byte range are told apart by
// their 128-character block, which is near enough for this.
enum class Role { kOther, kLetter, kEvidence, kForeign };

struct Character {
  Role role = Role::kOther;
  char32_t script = 0;
};

constexpr char32_t kLatin = 1;
constexpr char32_t kGreek = 2;
constexpr char32_t kCyrillic = 3;
constexpr char32_t kArmenian = 4;
constexpr char32_t kHebrew = 5;
constexpr char32_t kArabic = 6;

bool In(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

Character Letter(char32_t script) { return {Role::kLetter, script}; }

// U+0080..U+07FF, the characters of two bytes: where other bytes read as
// UTF-8 mostly land. Letters count only in the forms that living languages
// write (pinyin's tone marks included); the historic and phonetic ones are
// what misread bytes give.
Character TwoByteCharacter(char32_t c) {
  if (c < 0xA0) return {Role::kForeign};
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return {};  // Latin-1 punctuation and signs
  if (c < 0x180 || In(c, 0x01CD, 0x01DC)) return Letter(kLatin);
  if (In(c, 0x0386, 0x03CE)) return Letter(kGreek);
  if (In(c, 0x0400, 0x045F)) return Letter(kCyrillic);
  if (In(c, 0x0531, 0x0587)) return Letter(kArmenian);
  if (In(c, 0x05D0, 0x05EA)) return Letter(kHebrew);
  if (In(c, 0x0620, 0x064A) || In(c, 0x0671, 0x06D3)) return Letter(kArabic);
  return {Role::kForeign};
}

bool IsEastAsianOrPunctuation(char32_t c) {
  return In(c, 0x2000, 0x2BFF) ||  // punctuation, symbols, arrows, ①, box drawing
         In(c, 0x2E80, 0x33FF) ||  // radicals, CJK punctuation, kana, bopomofo, enclosed
         In(c, 0x4E00, 0x9FFF) ||  // CJK ideographs
         In(c, 0xAC00, 0xD7A3) ||  // Hangul syllables
         In(c, 0xFE10, 0xFE1F) || In(c, 0xFE30, 0xFE4F) || In(c, 0xFF00, 0xFFEF) ||
         In(c, 0x1F000, 0x1FAFF);  // emoji
}

// Rare in text, and a frequent accident of misread bytes: neither shows that
// a text is text, nor that it is not.
bool IsRareIdeograph(char32_t c) {
  return In(c, 0x3400, 0x4DBF) || In(c, 0xF900, 0xFAFF) || In(c, 0x20000, 0x2EBEF);
}

bool IsForeignBeyondTwoBytes(char32_t c) {
  return In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) ||
         In(c, 0xFE20, 0xFE2F) ||  // combining marks
         In(c, 0xA000, 0xABFF) ||  // Yi, Vai, Phags-pa and other scripts of few texts
         In(c, 0xD800, 0xF8FF) ||  // private use (surrogates are no UTF-8)
         In(c, 0xFFF0, 0xFFFF) || c >= 0x10000;
}

Character Classify(char32_t c) {
  if (c < 0x80) {
    const bool letter = In(c, 'A', 'Z') || In(c, 'a', 'z');
    return letter ? Letter(kLatin) : Character{};
  }
  if (c < 0x800) return TwoByteCharacter(c);
  if (IsEastAsianOrPunctuation(c)) return {Role::kEvidence};
  if (IsRareIdeograph(c)) return {};
  if (IsForeignBeyondTwoBytes(c)) return {Role::kForeign};
  if (In(c, 0x1E00, 0x1EFF)) return Letter(kLatin);
  if (In(c, 0x1F00, 0x1FFF)) return Letter(kGreek);
  return Letter(0x1000 + (c >> 7));
}

// The letters read so far in the word being read.
struct Word {
  char32_t script = 0;
  int letters = 0;
  bool beyondAscii = false;

  bool ShowsText() const { return beyondAscii && letters >= 3; }
};

}  // namespace

bool IsPlainlyText(std::string_view utf8) {
  bool evidence = false;
  Word word;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (!c) break;  // the cut end of a sample
    const Character character = Classify(*c);
    if (character.role == Role::kForeign) return false;
    if (character.role != Role::kLetter) {
      evidence = evidence || word.ShowsText() || character.role == Role::kEvidence;
      word = {};
      continue;
    }
    if (word.letters > 0 && word.script != character.script) return false;
    word.script = character.script;
    ++word.letters;
    word.beyondAscii = word.beyondAscii || *c >= 0x80;
  }
  return evidence || word.ShowsText();
}

}  // namespace folio
