#include "engine/disk/ComicInfo.h"

#include <string_view>

#include "engine/encoding/Utf8.h"

namespace folio {
namespace {

// XML 1.0 has no way to write the control characters, not even as
// references, and a reader refuses the whole file for one of them. Tab and
// line ends it has, but a title holds none.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// A name read from the disk may hold bytes that are no UTF-8, which would
// make the whole file unreadable: each shows as U+FFFD.
std::string ValidUtf8(std::string_view text) {
  std::string valid;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (ReadUtf8(text, pos)) {
      valid.append(text.substr(start, pos - start));
    } else {
      valid += "\uFFFD";
      ++pos;
    }
  }
  return valid;
}

std::string XmlText(std::string_view text) {
  std::string escaped;
  for (const char c : ValidUtf8(text)) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        if (!IsControl(static_cast<unsigned char>(c))) escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string ComicInfoXml(const ComicInfoFields& fields) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
      "  <Title>" +
      XmlText(fields.title) + "</Title>\n";
  if (!fields.writer.empty()) xml += "  <Writer>" + XmlText(fields.writer) + "</Writer>\n";
  xml += "  <PageCount>" + std::to_string(fields.pageCount) +
         "</PageCount>\n  <LanguageISO>zh</LanguageISO>\n";
  // The reading order, in the schema's words for manga.
  if (fields.rightToLeft) xml += "  <Manga>YesAndRightToLeft</Manga>\n";
  if (!fields.bookmarks.empty()) {
    xml += "  <Pages>\n";
    for (const ComicBookmark& mark : fields.bookmarks) {
      xml += "    <Page Image=\"" + std::to_string(mark.image) + "\" Bookmark=\"" +
             XmlText(mark.title) + "\"/>\n";
    }
    xml += "  </Pages>\n";
  }
  return xml + "</ComicInfo>\n";
}

}  // namespace folio
