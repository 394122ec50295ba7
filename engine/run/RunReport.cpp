/*
 * Tallies each page's save outcome into a RunReport and turns the finished report into the user's
 * closing message. Record is called per stored page; Failed, EndMessage and the notice builders
 * only read the report. EndMessage picks a headline and appends EndNotices, which chains the
 * notices in a fixed order, each behind an empty line.
 */
#include "engine/run/RunReport.h"

#include "engine/disk/DisplayPath.h"
#include "engine/encoding/Utf8.h"

namespace folio {

// Every call counts a made page, and a failed store is also counted apart. Only the first
// failure's page, path and message are kept, so later failures leave firstFailure as it is.
void RunReport::Record(std::int32_t page, const std::string& path, const Status& stored) {
  ++pagesMade;
  if (stored) {
    ++pagesWritten;
    return;
  }
  ++pagesFailed;
  if (!firstFailure) firstFailure = PageFailure{page, path, stored.GetError().message};
}

bool Failed(const RunReport& report) {
  return report.pagesFailed != 0 || report.stopped || report.brokenOff || report.bookFileFailure ||
         report.syncFailure;
}

std::string EndMessage(const RunReport& report) {
  const std::string made = "只做了前 " + std::to_string(report.pagesMade) + " 张图片";
  // brokenOff is tested before stopped, so a report with both says why the run broke off rather
  // than only that it stopped.
  const std::string head = report.brokenOff ? "制作中断：" + *report.brokenOff + "，" + made
                           : report.stopped ? "制作已中断：" + made
                                            : "制作完毕";
  return head + EndNotices(report);
}

std::string EndNotices(const RunReport& report) {
  std::string message;
  if (!report.bookFile.empty()) message += "\n\n整本书在“" + DisplayPath(report.bookFile) + "”。";
  if (report.bookFileFailure) message += "\n\n" + *report.bookFileFailure;
  // Both are tested: failures counted without a firstFailure set add no paragraph.
  if (report.pagesFailed != 0 && report.firstFailure) {
    message += "\n\n共 " + std::to_string(report.pagesMade) + " 张图片，其中 " +
               std::to_string(report.pagesFailed) + " 张没能保存。第一张是第 " +
               std::to_string(report.firstFailure->page) + " 页：" + report.firstFailure->reason;
  }
  if (report.cleaningFailure) message += "\n\n" + *report.cleaningFailure;
  if (report.syncFailure) message += "\n\n" + *report.syncFailure;
  if (report.brokenGlyphs.count != 0) message += "\n\n" + BrokenGlyphsNotice(report);
  if (report.missingCharacters.count != 0) {
    message += "\n\n" + MissingCharactersNotice(report.missingCharacters);
  }
  if (!report.contentsLeftOut.empty()) message += "\n\n" + ContentsNotice(report);
  if (report.oldPagesLeft != 0) message += "\n\n" + OldPagesNotice(report);
  return message;
}

std::string BrokenGlyphsNotice(const RunReport& report) {
  const BrokenGlyphs& broken = report.brokenGlyphs;
  if (broken.count == 0) return "";
  std::string first;
  AppendUtf8(first, broken.first);
  return "注意：有 " + std::to_string(broken.count) +
         " 个字的字形在字体文件里已经损坏，读不出来（第一个是“" + first + "”，在“" +
         broken.firstFile + "”里），这些字改用其他字体画出。";
}

std::string ContentsNotice(const RunReport& report) {
  if (report.contentsLeftOut.empty()) return "";
  return "注意：" + report.contentsLeftOut + "，所以没有做目录页。";
}

std::string OldPagesNotice(const RunReport& report) {
  if (report.oldPagesLeft == 0) return "";
  const std::string old = "注意：书籍文件夹里还有 " + std::to_string(report.oldPagesLeft) +
                          " 个旧的图片文件，不属于这次生成的书籍";
  // A one-file book has no page files of its own: every one is older.
  if (report.oneFileBook) return old + "。";
  // Example: 120 pages made and 5 old files gives a notice that the book ends at page 120, so the
  // user can tell which files are left over.
  return old + "（这本书到第 " + std::to_string(report.pagesMade) + " 页为止）。";
}

}  // namespace folio
