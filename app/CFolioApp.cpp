#include "app/CFolioApp.h"

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <cstdio>

#include "app/AppInfo.h"
#include "app/AppResources.h"
#include "app/CAboutDlg.h"
#include "app/CFolioDoc.h"
#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/CommandLineHelp.h"
#include "app/DesktopRegistration.h"
#include "app/EditorPrinting.h"
#include "app/FileChooser.h"
#include "app/RecentFileList.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

QSettings profile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kAppName);
}

void warnAboutUnknownSwitches(const CommandLine& line) {
  for (const QString& argument : line.unknownSwitches) {
    qWarning("folio：不认识的开关 %s，不予理会", qUtf8Printable(argument));
  }
}

// The registration that a start from the build folder refreshes goes on
// quietly when a file cannot be written: a user who never asked for it
// should not meet a message at every start. The terminal still tells why.
void warnAbout(const QStringList& failures) {
  for (const QString& failure : failures) {
    qWarning("folio：没能登记到桌面：%s", qUtf8Printable(failure));
  }
}

// A registration the user asked for by name is told when it fails, and
// ends the program with a failure status.
int reportAsked(const QString& headline, const QStringList& failures) {
  if (failures.isEmpty()) return 0;
  showMessage(nullptr, headline + u'\n' + failures.join(u'\n'));
  return 1;
}

}  // namespace

CFolioApp::CFolioApp(int& argc, char** argv)
    : QApplication(argc, argv),
      recentFiles_(new RecentFileList(this)),
      programFile_(applicationFilePath()) {
  loadAppResources();
  setApplicationName(kAppName);
  setOrganizationName(kOrganization);
  setApplicationDisplayName(kAppName);
  setWindowIcon(QIcon(QStringLiteral(":/icons/folio.svg")));
  setDesktopFileName(QString::fromLatin1(kDesktopId));
  loadChineseQtTexts();
}

// The program speaks Chinese whatever the machine's language, and so do the
// colour, font and file choosers and the buttons of its message boxes.
void CFolioApp::loadChineseQtTexts() {
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
}

CFolioApp::~CFolioApp() = default;

std::optional<int> CFolioApp::initInstance(const QStringList& arguments) {
  readProfile();
  const CommandLine line = parseCommandLine(arguments);
  warnAboutUnknownSwitches(line);
  const XdgFolders folders = XdgFolders::fromEnvironment();
  switch (line.action) {
    case CommandLine::Action::kHelp:
    case CommandLine::Action::kVersion:
      keepProfile_ = false;
      return answerHelpOrVersion(line);
    case CommandLine::Action::kRegister:
      keepProfile_ = false;
      return reportAsked(QStringLiteral("无法把本程序登记到桌面："),
                         registerWithDesktop(folders, programFile_));
    case CommandLine::Action::kUnregister:
      keepProfile_ = false;
      return reportAsked(QStringLiteral("无法取消本程序在桌面上的登记："),
                         unregisterFromDesktop(folders));
    case CommandLine::Action::kInvalid:
      keepProfile_ = false;
      showMessage(nullptr, line.problem);
      return 2;
    default:
      break;
  }
  // An installed program's entry and file type come with it, and the home is
  // left alone; a program run where it was built puts its own there.
  if (!isInstalledProgram(programFile_)) warnAbout(registerWithDesktop(folders, programFile_));
  createMainFrame();
  if (line.action == CommandLine::Action::kPrint || line.action == CommandLine::Action::kPrintTo) {
    return print(line);
  }
  if (line.action == CommandLine::Action::kOpen && !openDocumentFile(line.file)) return 1;
  frame_->show();
  return std::nullopt;
}

void CFolioApp::exitInstance() {
  if (frame_) previewPages_ = frame_->printing().previewPages();
  if (keepProfile_) writeProfile();
  frame_.reset();
}

void CFolioApp::readProfile() {
  QSettings settings = profile();
  recentFiles_->read(settings);
  previewPages_ = settings.value(QStringLiteral("Settings/PreviewPages"), 0).toInt();
}

void CFolioApp::writeProfile() const {
  QSettings settings = profile();
  recentFiles_->write(settings);
  if (previewPages_ != 0) settings.setValue(QStringLiteral("Settings/PreviewPages"), previewPages_);
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    qWarning("folio：设置没能写入 %s", qUtf8Printable(settings.fileName()));
  }
}

void CFolioApp::createMainFrame() {
  frame_ = std::make_unique<CMainFrame>();
  CMainFrame* frame = frame_.get();
  frame->printing().setPreviewPages(previewPages_);
  frame->setRecentFiles(recentFiles_->paths());
  connect(recentFiles_, &RecentFileList::changed, frame, &CMainFrame::setRecentFiles);
  connect(frame->document(), &CFolioDoc::fileUsed, recentFiles_, &RecentFileList::add);
  connect(frame->document(), &CFolioDoc::fileFailed, recentFiles_, &RecentFileList::remove);
  connect(frame->action(kIdFileNew), &QAction::triggered, this, &CFolioApp::onFileNew);
  connect(frame->action(kIdFileOpen), &QAction::triggered, this, &CFolioApp::onFileOpen);
  connect(frame->action(kIdFilePrintSetup), &QAction::triggered, this,
          &CFolioApp::onFilePrintSetup);
  connect(frame->action(kIdAppAbout), &QAction::triggered, this, &CFolioApp::onAppAbout);
  connect(frame->action(kIdAppExit), &QAction::triggered, frame, &CMainFrame::close);
  connect(frame, &CMainFrame::recentFileChosen, frame,
          [frame](const QString& path) { frame->openFiles({path}); });
}

// Printing from the command line shows no window, and so no message box
// either, which no one would be there to answer: what stops it goes to
// standard error.
std::optional<int> CFolioApp::print(const CommandLine& line) {
  std::optional<QString> failure = frame_->document()->readDocument(line.file);
  if (!failure) {
    const QString printer = line.action == CommandLine::Action::kPrintTo ? line.printer : QString();
    failure = frame_->printing().printDirect(printer);
  }
  if (!failure) return 0;
  const QString message =
      QStringLiteral("folio：%1 没有打印：%2\n").arg(QDir::toNativeSeparators(line.file), *failure);
  std::fputs(message.toUtf8().constData(), stderr);
  return 1;
}

bool CFolioApp::openDocumentFile(const QString& path) {
  return frame_->document()->onOpenDocument(path);
}

void CFolioApp::onFileNew() {
  CFolioDoc* document = frame_->document();
  if (document->saveModified()) document->onNewDocument();
}

void CFolioApp::onFileOpen() {
  const QString path = chooseFileToOpen(frame_.get());
  if (!path.isEmpty()) frame_->openFiles({path});
}

void CFolioApp::onFilePrintSetup() { frame_->printing().setup(); }

void CFolioApp::onAppAbout() {
  CAboutDlg about(frame_.get());
  about.exec();
}

}  // namespace folio
