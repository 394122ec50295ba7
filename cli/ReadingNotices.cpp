/*
 * Turns a guessed reading with too many unmappable characters into a refusal that names the
 * encoding.
 */
#include "cli/ReadingNotices.h"

namespace folio::cli {

Status CheckReading(const InputText& text) {
  if (!text.detected || text.evidence != EncodingEvidence::kGuess) return Ok();
  // The limit is checked in integers: 10 of 1000 characters passes (1000 <= 1000), while 11 of
  // 1000 fails.
  if (text.unmappable * 100 <= text.characters) return Ok();
  return Error{"按 " + std::string(EncodingName(text.encoding)) + " 编码读取小说时，有 " +
               std::to_string(text.unmappable) + " 个字符" +
               ShareOfCharacters(text.unmappable, text) +
               "不是这种编码的文字，小说多半不是这种编码。" + kChooseEncoding};
}

}  // namespace folio::cli
