#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/font/BrokenGlyphs.h"
#include "engine/run/MissingCharacters.h"
#include "engine/settings/Result.h"
#include "engine/text/Chapters.h"

namespace folio {

// The first page that could not be stored, and why.
struct PageFailure {
  std::int32_t page = 0;
  std::string path;    // as composed, with its "//" joins
  std::string reason;  // UTF-8, naming the file as DisplayPath shows it
};

// How a run went. Pages that fail still count as made, as the titles count
// them, but they are counted here apart from the written ones.
struct RunReport {
  std::int32_t pagesMade = 0;
  std::int32_t pagesWritten = 0;
  std::int32_t pagesFailed = 0;
  std::optional<PageFailure> firstFailure;
  // Asked to stop before the last page was made, or before the one-file
  // book took its name.
  bool stopped = false;
  // Why the run ended before its last page without being asked to: the
  // machine ran out of memory or threads (UTF-8).
  std::optional<std::string> brokenOff;
  // A one-file book: the archive's path once it is written,
  // or why it was not (UTF-8).
  std::string bookFile;
  std::optional<std::string> bookFileFailure;
  // The run writes its book as one archive, never as page files, whether
  // or not the archive came to be.
  bool oneFileBook = false;
  // Page files of an earlier book removed from the book folder once the new
  // book was whole, why they could not be (UTF-8), and those still there
  // that are not this book's pages.
  std::int32_t oldPagesRemoved = 0;
  std::optional<std::string> cleaningFailure;
  std::int32_t oldPagesLeft = 0;
  // Why what the run wrote could not be put on the disk itself (UTF-8): the
  // book may not survive the disk being taken away.
  std::optional<std::string> syncFailure;
  // Characters drawn from another face than the one that has them, because
  // its file holds their glyphs damaged; found by this run.
  BrokenGlyphs brokenGlyphs;
  // Characters of the book that no installed face draws.
  MissingCharacters missingCharacters;
  // The book's chapters with the pages they start on, when the run looked
  // for them (a one-file book's outline, or when asked).
  std::vector<Chapter> chapters;
  // Why the contents pages asked for were not made (UTF-8); empty when they
  // were, or were not asked for.
  std::string contentsLeftOut;

  void Record(std::int32_t page, const std::string& path, const Status& stored);
};

// Whether the run fell short of the whole book it was asked for: stopped,
// broken off, a page or the one-file book not written, or the book not put
// on the disk.
bool Failed(const RunReport& report);

// What the user is told at the end of a run: "制作完毕" (or that it was
// stopped or broke off, why, and after how many pages), and when pages could not be stored, how
// many and why the first one failed; then BrokenGlyphsNotice and
// OldPagesNotice, if any.
std::string EndMessage(const RunReport& report);

// What EndMessage says after its first line: where a one-file book is, the
// pages not stored and the notices, each paragraph after an empty line;
// empty when there is nothing to add.
std::string EndNotices(const RunReport& report);

// That characters with damaged glyphs were drawn from another face, how
// many, and the first with its file; empty when there were none.
std::string BrokenGlyphsNotice(const RunReport& report);

// That contents pages were asked for but not made, and why; empty
// otherwise.
std::string ContentsNotice(const RunReport& report);

// That the book folder still holds page files of an earlier book, how many
// and where this book ends; empty when it holds none.
std::string OldPagesNotice(const RunReport& report);

}  // namespace folio
