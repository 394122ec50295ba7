// The window's run of a whole novel, as the make-book command runs it after
// the wizard: the display lines taken from the editor, then the run on its
// worker threads with the caption, the bar and the stop button. Prints the
// seconds from the command to the end and the process's peak memory, for
// bench/window-benchmark to hold against folio-make on the same text.
//
//   window_run NOVEL BOOKDIR [phone] [wizard=SECONDS]
//
// "phone" is 手机 320×480, .Png, 每段另起一行 and a text colour; without it
// the wizard's defaults. "wizard=S" keeps the wizard open S seconds before
// the run, as a user filling it in does, while the make-book command lays
// out the lines in the background; the clock then starts at 开始制作.
// Runs offscreen; the window is 800 × 600.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStatusBar>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <optional>

#include "app/BackgroundLines.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/DisplayLineSource.h"
#include "engine/settings/BookDefaults.h"
#include "engine/settings/DevicePresets.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/RunInWindow.h"

namespace {

folio::BookSettings settingsFor(const QString& bookFolder, bool phone) {
  folio::BookSettings settings = folio::DefaultBookSettings();
  settings.bookFolder = folio::toCp936(bookFolder);
  if (!phone) return settings;
  for (const folio::DevicePreset& preset : folio::DevicePresets()) {
    if (preset.width != 320 || preset.height != 480) continue;
    settings.imageWidth = preset.width;
    settings.imageHeight = preset.height;
    settings.fontSpec.lfHeight = preset.fontHeight;
    settings.textOffsetX = preset.offsetX;
    settings.textOffsetY = preset.offsetY;
  }
  settings.imageFormat = ".Png";
  settings.keepParagraphs = true;
  settings.textColor = folio::Rgb(0x80, 0x20, 0x20);
  return settings;
}

// The processor time of all the process's threads so far: on a busy
// machine a steadier measure of work than the clock.
double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The process's memory now, as the system counts it.
long residentKilobytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmRSS: %ld", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: window_run NOVEL BOOKDIR [phone] [wizard=SECONDS]\n");
    return 2;
  }
  folio::CMainFrame frame;
  frame.resize(800, 600);
  frame.show();
  // Answered before the file is opened: a notice on reading it would
  // otherwise wait for a click that never comes.
  QString message;
  folio::setMessageHookForTests([&message](const QString& text) {
    message = text;
    return QMessageBox::Ok;
  });
  const long residentBeforeOpen = residentKilobytes();
  if (!frame.document()->onOpenDocument(args[1])) return 1;
  QApplication::processEvents();
  const long peakAfterOpen = peakKilobytes();
  const long residentAfterOpen = residentKilobytes();
  const folio::BookSettings settings = settingsFor(args[2], args.mid(3).contains("phone"));
  double wizardSeconds = 0;
  for (const QString& arg : args.mid(3)) {
    if (arg.startsWith("wizard=")) wizardSeconds = arg.mid(7).toDouble();
  }
  std::optional<folio::BackgroundLines> background;
  if (wizardSeconds > 0) {
    background.emplace(*frame.view());
    QElapsedTimer open;
    open.start();
    while (open.elapsed() < qint64(wizardSeconds * 1000)) {
      QApplication::processEvents();
      QThread::msleep(10);
    }
  }

  const auto start = std::chrono::steady_clock::now();
  const double processorAtStart = processorSeconds();
  const folio::Result<folio::Font> font = folio::MakeFont(settings.fontSpec, settings.fontFile);
  std::unique_ptr<folio::DisplayLineSource> lines = background ? background->take() : nullptr;
  if (!lines) lines = frame.view()->makeLineSource();
  const auto linesTaken = std::chrono::steady_clock::now();
  const double linesProcessor = processorSeconds() - processorAtStart;
  const long peakBeforeRun = peakKilobytes();
  const long residentBeforeRun = residentKilobytes();
  const folio::RunWindow window{
      &frame,
      [&frame](const QString& title) { frame.document()->setTitle(title); },
      frame.statusBar(),
      {}};
  folio::runBookInWindow(window, *lines, settings, font);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "seconds %.3f\nlines_seconds %.3f\nlines_processor_seconds %.3f\n"
      "processor_seconds %.3f\npeak_kb %ld\npeak_kb_after_open %ld\npeak_kb_before_run %ld\n"
      "resident_kb_before_open %ld\nresident_kb_after_open %ld\nresident_kb_before_run %ld\n"
      "message %s\n",
      seconds, std::chrono::duration<double>(linesTaken - start).count(), linesProcessor,
      processorSeconds() - processorAtStart, peakKilobytes(), peakAfterOpen, peakBeforeRun,
      residentBeforeOpen, residentAfterOpen, residentBeforeRun, qPrintable(message));
  return 0;
}
