#include "app/MakeBookCommand.h"

#include <QMainWindow>
#include <QStatusBar>
#include <cstdio>

#include "app/BackgroundLines.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/DisplayLineSource.h"
#include "app/EditorText.h"
#include "engine/text/TextLineSource.h"
#include "qtcommon/Cp936Text.h"
#include "qtcommon/MessageBoxes.h"
#include "wizard/MakeBookWizard.h"
#include "wizard/RunInWindow.h"

namespace folio {

namespace {

// Display lines enough for the first page of any picture step 3 allows.
constexpr std::int32_t kPreviewLines = 2000;

}  // namespace

MakeBookCommand::MakeBookCommand(CFolioDoc* document, const CFolioView* view, QMainWindow* frame)
    : QObject(frame), document_(document), view_(view), frame_(frame) {}

void MakeBookCommand::run() {
  const auto previewLines = std::make_shared<DisplayLineSource>(*view_, kPreviewLines);
  if (!holdsWholeText(*previewLines)) return;
  // The run's lines are laid out while the user goes through the wizard.
  BackgroundLines background(*view_);
  // The editor's lines, long ones whole, for step 3's count of pages; gone
  // with the wizard, before the run needs the memory.
  if (!runMakeBookWizard(frame_, settings_, previewLines,
                         std::make_shared<TextLineSource>(
                             toLineBytes(editorText(*view_->document(), LineBreak::kLf))))) {
    return;
  }
  // Opened where the run starts. The wizard has already refused a face that
  // no installed font can draw; should it fail now all the same, the run's
  // pages tell why.
  const Result<Font> font = MakeFont(settings_.fontSpec, settings_.fontFile);
  std::unique_ptr<DisplayLineSource> lines = background.take();
  if (!lines) lines = view_->makeLineSource();
  if (!holdsWholeText(*lines)) return;
  const RunWindow runWindow{frame_, [this](const QString& title) { document_->setTitle(title); },
                            frame_->statusBar(),
                            [this](bool running) { emit runningChanged(running); }};
  const RunEnding ending = runBookInWindow(runWindow, *lines, settings_, font);
  if (ending.closeWindow || ending.signal != 0) {
    std::fprintf(stderr, "folio: %s\n", qPrintable(ending.message));
  }
  // As a shell reports a program that a signal ended.
  if (ending.signal != 0) emit quitRequested(128 + ending.signal);
  if (ending.closeWindow) emit closeRequested();
}

bool MakeBookCommand::holdsWholeText(const DisplayLineSource& lines) const {
  const std::optional<DisplayLineSource::Gap> gap = lines.firstGap();
  if (!gap) return true;
  showMessage(frame_, QStringLiteral("编辑器无法把从第 %1 个字起的一段文字（共 %2 "
                                     "个字）排成行，做成的书籍会缺少这段文字，因此没有"
                                     "制作。请在这段文字中加入换行后再试。")
                          .arg(gap->position + 1)
                          .arg(gap->length));
  return false;
}

}  // namespace folio
