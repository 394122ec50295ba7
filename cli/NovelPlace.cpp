/*
 * Passes the novel and the font file to CheckFileOutsideBook, each with its Chinese name for the
 * message. Standard input and an unset font file pass unchecked.
 */
#include "cli/NovelPlace.h"

#include "engine/disk/FileOutsideBook.h"

namespace folio::cli {

Status CheckNovelOutsideBook(const std::string& novel, const BookSettings& settings, bool clean) {
  if (novel == "-") return Ok();
  return CheckFileOutsideBook(novel, "小说", settings, clean);
}

Status CheckFontFileOutsideBook(const BookSettings& settings, bool clean) {
  if (settings.fontFile.empty()) return Ok();
  return CheckFileOutsideBook(settings.fontFile, "字体文件", settings, clean);
}

}  // namespace folio::cli
