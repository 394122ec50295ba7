#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "engine/disk/FileSystem.h"
#include "engine/font/Font.h"
#include "engine/image/ImageEncoder.h"
#include "engine/run/Progress.h"
#include "engine/run/RunReport.h"
#include "engine/settings/BookSettings.h"
#include "engine/settings/Result.h"
#include "engine/settings/SettingsError.h"
#include "engine/text/LineSource.h"

namespace folio {

// Told once, when the last page has been made, how the run went. The window
// shows EndMessage(report) in its message box; the command line prints it.
using RunEnd = std::function<void(const RunReport& report)>;

struct RunOptions {
  // Threads that draw and encode pages; 0 means one for each core. Files,
  // sub-folders and progress come out the same for any number.
  int jobs = 0;
  FileSystem* files = nullptr;  // nullptr: the machine's own
  // Set from any thread, or a signal handler, to end the run early: the
  // pages already begun are finished and stored, no page after them is made
  // (not even the last), and the report says it was stopped. A one-file
  // book stopped before it takes its name is given up whole.
  const std::atomic<bool>* stop = nullptr;
  // Remove the earlier book's page files from the book folder once the new
  // book is whole (see RemoveOldPages); off, they stay and are counted.
  bool cleanOldPages = false;
  PageEncoder encoder = {};  // empty: EncodeImage
  // Put the book on the disk itself before the run ends (a one-file book
  // before it takes its name, then once the whole book folder's file
  // system), so that a book said to be written survives the card or reader
  // being taken out; a book that cannot be is a failure. Off, the system
  // writes it back in its own time.
  bool syncToDisk = true;
  // Find the book's chapters (RunReport::chapters) even for a book of page
  // files; a one-file book always looks for them, for its outline.
  bool findChapters = false;
};

// What a run needs that the wizard's limits do not ensure: a whole
// character cell on the picture, an encoder for the format, paths the
// system can hold and a Chinese font for the face. `font` is the font
// opened for the run (MakeFont of the settings' fontSpec and fontFile), or
// why it could not be. Checked before anything is written, so that a run
// that cannot make a single page is refused in one message, naming the
// setting to change, instead of failing page by page. Nothing when the run
// can start.
std::optional<SettingsError> CheckBookSettings(const BookSettings& settings,
                                               const Result<Font>& font);

// The book-making run: every line through the deletion rules and the cell
// alignment into one book text, the full pages it holds, then the last page
// (with only its page mark when nothing is left for it). Progress comes
// after every line and every full page. Refused, before the disk is touched,
// when the settings leave no whole character cell.
//
// `font`: the full pages' font, opened where the run starts (MakeFont of the
// settings' fontSpec and fontFile); when it could not be, every full page
// fails with its reason. The last page opens a font of its own.
Result<RunReport> MakeBook(const LineSource& lines, const BookSettings& settings,
                           const Result<Font>& font, const ProgressSink& progress,
                           const RunEnd& end, const RunOptions& options = {});

}  // namespace folio
