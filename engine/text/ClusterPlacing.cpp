#include "engine/text/ClusterPlacing.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/Utf8.h"
#include "engine/text/LineBytes.h"

namespace folio {

namespace {

using Cluster = std::vector<char32_t>;

bool MayNeedPlacing(std::string_view line) {
  return std::any_of(line.begin(), line.end(),
                     [](char c) { return c == kNarrowCluster || (c >= '0' && c <= '9'); });
}

bool NeedsPlacing(std::string_view line) {
  if (!MayNeedPlacing(line)) return false;
  return line.find(kNarrowCluster) != std::string_view::npos || HoldsCodePointSequences(line);
}

bool IsVariationSelector(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// What takes no cell and draws nothing: zero-width spaces and joiners,
// direction marks, the word joiner and invisible operators, a byte-order
// mark, the soft hyphen, and variation selectors. The byte that marks a
// half-width placeholder must not come from the text either.
bool IsInvisible(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
         c == 0x00AD || IsVariationSelector(c) || c == char32_t(kNarrowCluster);
}

// Spaces of other widths than the two the cells know.
bool IsOtherSpace(char32_t c) {
  if (c == U' ' || c == 0x3000) return false;
  return utf8proc_category(utf8proc_int32_t(c)) == UTF8PROC_CATEGORY_ZS;
}

bool IsEmojiStart(char32_t c) {
  const int bound = utf8proc_get_property(utf8proc_int32_t(c))->boundclass;
  return bound == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC || bound == UTF8PROC_BOUNDCLASS_E_ZWG ||
         bound == UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR;
}

bool IsKeycapBase(char32_t c) { return c == U'#' || c == U'*' || (c >= U'0' && c <= U'9'); }

// A cluster that a colour emoji face draws as one picture: a pictograph or
// flag with what follows it (a presentation selector, a skin tone, joined
// pictographs, tags), or a keycap. A selector after anything else is on its
// own, and dropped.
bool IsEmojiSequence(const Cluster& cluster) {
  if (cluster.size() < 2) return false;
  if (IsEmojiStart(cluster.front())) return true;
  return IsKeycapBase(cluster.front()) &&
         std::find(cluster.begin(), cluster.end(), 0x20E3) != cluster.end();
}

bool IsWide(char32_t c) { return utf8proc_charwidth(utf8proc_int32_t(c)) >= 2; }

void AppendPlaceholder(const Cluster& cluster, bool wide, ClusterList& clusters, std::string& out) {
  std::string utf8;
  for (const char32_t c : cluster) AppendUtf8(utf8, c);
  clusters.Add(utf8);
  if (wide) {
    out += kWideCluster;
  } else {
    out += kNarrowCluster;
  }
}

bool IsEscape(char32_t c) { return c >= kFirstEscape && c <= kLastEscape; }

void AppendCharacter(char32_t c, ClusterList& clusters, std::string& out) {
  if (IsInvisible(c)) return;
  if (IsOtherSpace(c)) c = U' ';
  if (IsEscape(c)) {
    out += char(c - 0xDC00);
  } else if (Cp936Holds(c)) {
    std::string utf8;
    AppendUtf8(utf8, c);
    out += Utf8ToCp936(utf8);
  } else {
    AppendPlaceholder({c}, IsWide(c), clusters, out);
  }
}

void AppendCluster(Cluster cluster, ClusterList& clusters, std::string& out) {
  if (IsEmojiSequence(cluster)) return AppendPlaceholder(cluster, true, clusters, out);
  std::erase_if(cluster, IsInvisible);
  if (cluster.empty()) return;
  if (cluster.size() == 1) return AppendCharacter(cluster.front(), clusters, out);
  AppendPlaceholder(cluster, IsWide(cluster.front()), clusters, out);
}

// NFC, or the text as it is when it is no valid UTF-8 (stray bytes travel
// as escapes, which no normaliser takes).
std::string Composed(const std::string& utf8) {
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()), utf8proc_ssize_t(utf8.size()),
      &composed, utf8proc_option_t(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return utf8;
  std::string result(reinterpret_cast<const char*>(composed), std::size_t(length));
  std::free(composed);
  return result;
}

}  // namespace

std::string_view PlaceClusters(std::string_view line, ClusterList& clusters, std::string& buffer) {
  if (!NeedsPlacing(line)) return line;
  const std::string utf8 = Composed(LineBytesToUtf8(line));
  buffer.clear();
  Cluster cluster;
  utf8proc_int32_t state = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    std::optional<char32_t> c = ReadUtf8(utf8, pos);
    if (!c && utf8.size() - pos >= 3) {
      // An escaped byte: its three bytes read as a surrogate.
      c = char32_t((utf8[pos] & 0x0F) << 12 | (utf8[pos + 1] & 0x3F) << 6 | (utf8[pos + 2] & 0x3F));
      pos += 3;
    } else if (!c) {
      c = U'?';
      ++pos;
    }
    if (!cluster.empty() && utf8proc_grapheme_break_stateful(utf8proc_int32_t(cluster.back()),
                                                             utf8proc_int32_t(*c), &state)) {
      AppendCluster(std::move(cluster), clusters, buffer);
      cluster.clear();
    }
    cluster.push_back(*c);
  }
  if (!cluster.empty()) AppendCluster(std::move(cluster), clusters, buffer);
  return buffer;
}

}  // namespace folio
