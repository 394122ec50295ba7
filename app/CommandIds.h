#pragma once

namespace folio {

// The numbers of the window's commands. Each QAction carries its number
// (QAction::data), so that tests and later parts of the program find a
// command by it. The framework's own commands start at 57600, the program's
// own at 32772.
enum CommandId : int {
  kIdFileNew = 57600,
  kIdFileOpen = 57601,
  kIdFileSave = 57603,
  kIdFileSaveAs = 57604,
  kIdFilePrintSetup = 57606,
  kIdFilePrint = 57607,
  kIdFilePrintDirect = 57608,
  kIdFilePrintPreview = 57609,
  kIdFileMru1 = 57616,  // up to kIdFileMru1 + kRecentFileCount - 1
  kIdEditCopy = 57634,
  kIdEditCut = 57635,
  kIdEditPaste = 57637,
  kIdEditUndo = 57643,
  kIdAppAbout = 57664,
  kIdAppExit = 57665,
  kIdNextPane = 57680,
  kIdPrevPane = 57681,
  kIdViewToolbar = 59392,
  kIdViewStatusBar = 59393,
  kIdMakeBook = 32772,
  kIdWebsite = 32782,
  kIdHelp = 32783,
  kIdLinkRexue = 32786,
  kIdLinkQidian = 32787,
  kIdLinkTianying = 32788,
};

inline constexpr int kRecentFileCount = 4;

// The numbers of the main window and its bars, which they carry as their
// object names. Each bar has the number of the command that shows or hides
// it.
inline constexpr int kIdMainFrame = 128;
inline constexpr int kIdToolBar = kIdViewToolbar;
inline constexpr int kIdStatusBar = kIdViewStatusBar;

}  // namespace folio
