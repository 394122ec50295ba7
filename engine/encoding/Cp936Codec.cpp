#include "engine/encoding/Cp936Codec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/encoding/Cp936.h"
#include "engine/encoding/Iconv.h"
#include "engine/encoding/Utf16.h"
#include "engine/encoding/Utf8.h"

namespace folio {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char kUnmappable = '?';

// One UTF-16 code unit from two little-endian bytes, or 0 when it is not
// one unit of real text.
char16_t RealUnit(unsigned char low, unsigned char high) {
  const auto unit = static_cast<char16_t>(low | high << 8);
  const bool surrogate = unit >= 0xD800 && unit <= 0xDFFF;
  return unit >= 0x80 && !surrogate ? unit : 0;
}

// The same for a conversion's output, which must be exactly one unit.
char16_t SingleUnit(const std::optional<std::string>& utf16le) {
  if (!utf16le || utf16le->size() != 2) return 0;
  return RealUnit(static_cast<unsigned char>((*utf16le)[0]),
                  static_cast<unsigned char>((*utf16le)[1]));
}

struct Tables {
  std::array<char16_t, 128> single{};                                 // bytes 0x80..0xFF alone
  std::vector<char16_t> pairs = std::vector<char16_t>(0x7E * 0x100);  // [lead - 0x81][trail]
  std::vector<std::uint16_t> encode = std::vector<std::uint16_t>(0x10000);  // < 0x100: one byte

  char16_t Single(unsigned char byte) const { return single[byte - 0x80]; }
  char16_t& Pair(unsigned char lead, unsigned char trail) {
    return pairs[(lead - 0x81) * 0x100 + trail];
  }
  char16_t Pair(unsigned char lead, unsigned char trail) const {
    return pairs[(lead - 0x81) * 0x100 + trail];
  }
};

// The characters of every pair that starts with `lead`. One conversion of
// all of them, the pairs that are no character replaced by a zero unit,
// takes a tenth of the time of a conversion per pair; should its output not
// come to one unit per pair, each pair is converted alone.
void DecodePairs(Iconv& decoder, unsigned char lead, Tables& tables) {
  std::string pairs;
  for (int trail = 0x40; trail <= 0xFE; ++trail) {
    if (IsTrailByte(static_cast<unsigned char>(trail))) {
      pairs += {static_cast<char>(lead), static_cast<char>(trail)};
    }
  }
  std::size_t refused = 0;
  const std::string units = decoder.ConvertReplacing(pairs, std::string(2, '\0'), 2, refused);
  for (std::size_t at = 0; at < pairs.size(); at += 2) {
    const auto trail = static_cast<unsigned char>(pairs[at + 1]);
    tables.Pair(lead, trail) =
        units.size() == pairs.size()
            ? RealUnit(static_cast<unsigned char>(units[at]),
                       static_cast<unsigned char>(units[at + 1]))
            : SingleUnit(decoder.Convert(std::string_view(pairs).substr(at, 2)));
  }
}

// Every character is mapped one way and the other exactly once. Where two
// byte sequences give one character, iconv's encoder names the one that
// stays a character; the other is escaped, so that the round trip is exact.
Tables BuildTables() {
  Tables tables;
  Iconv decoder("UTF-16LE", "CP936");
  std::vector<std::uint8_t> seen(0x10000);
  std::vector<char16_t> duplicated;
  const auto record = [&](char16_t unit, std::uint16_t code) {
    if (unit == 0) return;
    if (seen[unit]++ == 0) {
      tables.encode[unit] = code;
    } else {
      duplicated.push_back(unit);
    }
  };
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char text[] = {static_cast<char>(byte)};
    tables.single[byte - 0x80] = SingleUnit(decoder.Convert({text, 1}));
    record(tables.single[byte - 0x80], static_cast<std::uint16_t>(byte));
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    DecodePairs(decoder, static_cast<unsigned char>(lead), tables);
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      record(tables.Pair(lead, trail), static_cast<std::uint16_t>(lead << 8 | trail));
    }
  }
  if (!duplicated.empty()) {
    Iconv encoder("CP936", "UTF-16LE");
    for (const char16_t unit : duplicated) {
      const char text[] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
      const auto bytes = encoder.Convert({text, 2});
      if (bytes && bytes->size() == 2) {
        tables.encode[unit] = static_cast<std::uint16_t>(
            static_cast<unsigned char>((*bytes)[0]) << 8 | static_cast<unsigned char>((*bytes)[1]));
      } else if (bytes && bytes->size() == 1) {
        tables.encode[unit] = static_cast<unsigned char>((*bytes)[0]);
      }
    }
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      char16_t& unit = tables.single[byte - 0x80];
      if (unit != 0 && tables.encode[unit] != byte) unit = 0;
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        char16_t& unit = tables.Pair(lead, trail);
        if (unit != 0 && tables.encode[unit] != (lead << 8 | trail)) unit = 0;
      }
    }
  }
  return tables;
}

const Tables& GetTables() {
  static const Tables tables = BuildTables();
  return tables;
}

char16_t Escape(unsigned char byte) { return kEscapeBase + byte; }

// Walks code page 936 bytes and hands each UTF-16 unit to `emit`, with the
// offset of the first byte it was read from.
template <class Emit>
void DecodeCp936(std::string_view bytes, Emit emit) {
  const Tables& tables = GetTables();
  const std::size_t size = bytes.size();
  for (std::size_t i = 0; i < size;) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      emit(byte, i);
      ++i;
      continue;
    }
    if (IsLeadByte(byte) && i + 1 < size) {
      const auto trail = static_cast<unsigned char>(bytes[i + 1]);
      if (const char16_t unit = tables.Pair(byte, trail)) {
        emit(unit, i);
        i += 2;
        continue;
      }
      // An unassigned pair stays one unit, as the layout sees it, so that
      // its trail byte does not pair up with the byte after it.
      if (IsTrailByte(trail) && trail >= 0x80) {
        emit(Escape(byte), i);
        emit(Escape(trail), i + 1);
        i += 2;
        continue;
      }
    }
    const char16_t single = tables.Single(byte);
    emit(single != 0 ? single : Escape(byte), i);
    ++i;
  }
}

// `lacking(codePoint, out)` appends what stands for a character that code
// page 936 lacks.
template <class Lacking>
void EncodeCodePoint(char32_t codePoint, std::string& out, Lacking& lacking) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint >= kFirstEscape && codePoint <= kLastEscape) {
    out += static_cast<char>(codePoint - kEscapeBase);
  } else if (const std::uint16_t code = codePoint < 0x10000 ? GetTables().encode[codePoint] : 0) {
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  } else {
    lacking(codePoint, out);
  }
}

// The three-byte UTF-8 form of an escape: ED B2 80 (U+DC80) to ED B3 BF (U+DCFF).
std::optional<char32_t> ReadUtf8Escape(std::string_view text, std::size_t& pos) {
  if (text.size() - pos < 3) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  const auto b1 = static_cast<unsigned char>(text[pos + 1]);
  const auto b2 = static_cast<unsigned char>(text[pos + 2]);
  if (b0 != 0xED || (b1 != 0xB2 && b1 != 0xB3) || (b2 & 0xC0) != 0x80) return std::nullopt;
  pos += 3;
  return char32_t{0xD000} | char32_t(b1 & 0x3F) << 6 | (b2 & 0x3F);
}

template <class Lacking>
std::string EncodeUtf16(std::u16string_view text, Lacking& lacking) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); i += CharacterUnits(text, i)) {
    EncodeCodePoint(CodePointAt(text, i), bytes, lacking);
  }
  return bytes;
}

}  // namespace

std::u16string Cp936ToUtf16(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  DecodeCp936(bytes, [&](char16_t unit, std::size_t) { text += unit; });
  return text;
}

std::string Cp936ToUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 2);
  DecodeCp936(bytes, [&](char16_t unit, std::size_t) { AppendUtf8(text, unit); });
  return text;
}

std::vector<PlacedCharacter> Cp936Characters(std::string_view bytes) {
  std::vector<PlacedCharacter> characters;
  characters.reserve(bytes.size());
  DecodeCp936(bytes, [&](char16_t unit, std::size_t offset) {
    characters.push_back({unit, offset});
  });
  return characters;
}

std::string Utf16ToCp936(std::u16string_view text, std::size_t* unmappable) {
  std::size_t missing = 0;
  auto lacking = [&missing](char32_t, std::string& out) {
    out += kUnmappable;
    ++missing;
  };
  std::string bytes = EncodeUtf16(text, lacking);
  if (unmappable) *unmappable += missing;
  return bytes;
}

std::string Utf16ToCp936(std::u16string_view text, const LackingCharacter& lacking) {
  return EncodeUtf16(text, lacking);
}

Cp936Census CountCp936(std::string_view bytes) {
  Cp936Census census;
  DecodeCp936(bytes, [&census](char16_t unit, std::size_t) {
    ++census.characters;
    census.stray += unit >= kFirstEscape && unit <= kLastEscape;
  });
  return census;
}

bool IsCleanCp936(std::string_view bytes) { return CountCp936(bytes).stray == 0; }

std::size_t ReplaceStrayBytes(std::string& cp936) {
  std::size_t replaced = 0;
  DecodeCp936(cp936, [&](char16_t unit, std::size_t offset) {
    if (unit < kFirstEscape || unit > kLastEscape) return;
    cp936[offset] = kUnmappable;
    ++replaced;
  });
  return replaced;
}

std::size_t ReplaceEscapes(std::u16string& text) {
  std::size_t replaced = 0;
  // The second half of a character beyond the BMP may hold an escape's unit.
  for (std::size_t i = 0; i < text.size(); i += CharacterUnits(text, i)) {
    if (CharacterUnits(text, i) != 1 || text[i] < kFirstEscape || text[i] > kLastEscape) continue;
    text[i] = u'?';
    ++replaced;
  }
  return replaced;
}

bool Cp936Holds(char32_t codePoint) {
  if (codePoint < 0x80) return true;
  return codePoint < 0x10000 && GetTables().encode[codePoint] != 0 &&
         (codePoint < kFirstEscape || codePoint > kLastEscape);
}

namespace {

template <class Lacking>
std::string EncodeUtf8(std::string_view text, Lacking& lacking, std::size_t& invalid) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    std::optional<char32_t> codePoint = ReadUtf8Escape(text, pos);
    if (!codePoint) codePoint = ReadUtf8(text, pos);
    if (!codePoint) {
      bytes += kUnmappable;
      ++invalid;
      ++pos;
      continue;
    }
    EncodeCodePoint(*codePoint, bytes, lacking);
  }
  return bytes;
}

}  // namespace

std::string Utf8ToCp936(std::string_view text, std::size_t* unmappable) {
  std::size_t missing = 0;
  auto lacking = [&missing](char32_t, std::string& out) {
    out += kUnmappable;
    ++missing;
  };
  std::string bytes = EncodeUtf8(text, lacking, missing);
  if (unmappable) *unmappable += missing;
  return bytes;
}

std::string Utf8ToCp936(std::string_view text, const LackingCharacter& lacking,
                        std::size_t* invalid) {
  std::size_t notUtf8 = 0;
  std::string bytes = EncodeUtf8(text, lacking, notUtf8);
  if (invalid) *invalid += notUtf8;
  return bytes;
}

}  // namespace folio
