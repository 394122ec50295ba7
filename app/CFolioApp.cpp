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
#include "app/DesktopRegistration.h"
#include "app/EditorPrinting.h"
#include "app/FileChooser.h"
#include "app/RecentFileList.h"
#include "qtcommon/MessageBoxes.h"

namespace folio {

namespace {

QSettings Profile() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganization, kAppName);
}

// The registration that every start refreshes goes on quietly when a file
// cannot be written: a user who never asked for it should not meet a message
// at every start. The terminal still tells why.
void WarnAbout(const QStringList& failures) {
  for (const QString& failure : failures) {
    qWarning("folio：没能登记到桌面：%s", qUtf8Printable(failure));
  }
}

// A registration the user asked for by name is told when it fails, and
// ends the program with a failure status.
int ReportAsked(const QString& headline, const QStringList& failures) {
  if (failures.isEmpty()) return 0;
  ShowMessage(nullptr, headline + u'\n' + failures.join(u'\n'));
  return 1;
}

}  // namespace

CFolioApp::CFolioApp(int& argc, char** argv)
    : QApplication(argc, argv), recentFiles_(new RecentFileList(this)) {
  LoadAppResources();
  setApplicationName(kAppName);
  setOrganizationName(kOrganization);
  setApplicationDisplayName(kAppName);
  setWindowIcon(QIcon(QStringLiteral(":/icons/folio.svg")));
  setDesktopFileName(QStringLiteral("folio"));
  LoadChineseQtTexts();
}

// The program speaks Chinese whatever the machine's language, and so do the
// colour, font and file choosers and the buttons of its message boxes.
void CFolioApp::LoadChineseQtTexts() {
  auto* translator = new QTranslator(this);
  if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(translator);
  }
}

CFolioApp::~CFolioApp() = default;

std::optional<int> CFolioApp::InitInstance(const QStringList& arguments) {
  ReadProfile();
  const CommandLine line = ParseCommandLine(arguments);
  const XdgFolders folders = XdgFolders::FromEnvironment();
  switch (line.action) {
    case CommandLine::Action::Register:
      keepProfile_ = false;
      return ReportAsked(QStringLiteral("无法把本程序登记到桌面："),
                         RegisterWithDesktop(folders, applicationFilePath()));
    case CommandLine::Action::Unregister:
      keepProfile_ = false;
      return ReportAsked(QStringLiteral("无法取消本程序在桌面上的登记："),
                         UnregisterFromDesktop(folders));
    case CommandLine::Action::Invalid:
      keepProfile_ = false;
      ShowMessage(nullptr, line.problem);
      return 2;
    default:
      break;
  }
  WarnAbout(RegisterWithDesktop(folders, applicationFilePath()));
  CreateMainFrame();
  if (line.action == CommandLine::Action::Print || line.action == CommandLine::Action::PrintTo) {
    return Print(line);
  }
  if (line.action == CommandLine::Action::Open && !OpenDocumentFile(line.file)) return 1;
  frame_->show();
  return std::nullopt;
}

void CFolioApp::ExitInstance() {
  if (frame_) previewPages_ = frame_->Printing().PreviewPages();
  if (keepProfile_) WriteProfile();
  frame_.reset();
}

void CFolioApp::ReadProfile() {
  QSettings settings = Profile();
  recentFiles_->Read(settings);
  previewPages_ = settings.value(QStringLiteral("Settings/PreviewPages"), 0).toInt();
}

void CFolioApp::WriteProfile() const {
  QSettings settings = Profile();
  recentFiles_->Write(settings);
  if (previewPages_ != 0) settings.setValue(QStringLiteral("Settings/PreviewPages"), previewPages_);
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    qWarning("folio：设置没能写入 %s", qUtf8Printable(settings.fileName()));
  }
}

void CFolioApp::CreateMainFrame() {
  frame_ = std::make_unique<CMainFrame>();
  CMainFrame* frame = frame_.get();
  frame->Printing().SetPreviewPages(previewPages_);
  frame->SetRecentFiles(recentFiles_->Paths());
  connect(recentFiles_, &RecentFileList::Changed, frame, &CMainFrame::SetRecentFiles);
  connect(frame->Document(), &CFolioDoc::FileUsed, recentFiles_, &RecentFileList::Add);
  connect(frame->Document(), &CFolioDoc::FileFailed, recentFiles_, &RecentFileList::Remove);
  connect(frame->Action(kIdFileNew), &QAction::triggered, this, &CFolioApp::OnFileNew);
  connect(frame->Action(kIdFileOpen), &QAction::triggered, this, &CFolioApp::OnFileOpen);
  connect(frame->Action(kIdFilePrintSetup), &QAction::triggered, this,
          &CFolioApp::OnFilePrintSetup);
  connect(frame->Action(kIdAppAbout), &QAction::triggered, this, &CFolioApp::OnAppAbout);
  connect(frame->Action(kIdAppExit), &QAction::triggered, frame, &CMainFrame::close);
  connect(frame, &CMainFrame::RecentFileChosen, frame,
          [frame](const QString& path) { frame->OpenFiles({path}); });
}

// Printing from the command line shows no window, and so no message box
// either, which no one would be there to answer: what stops it goes to
// standard error.
std::optional<int> CFolioApp::Print(const CommandLine& line) {
  std::optional<QString> failure = frame_->Document()->ReadDocument(line.file);
  if (!failure) {
    const QString printer = line.action == CommandLine::Action::PrintTo ? line.printer : QString();
    failure = frame_->Printing().PrintDirect(printer);
  }
  if (!failure) return 0;
  const QString message =
      QStringLiteral("folio：%1 没有打印：%2\n").arg(QDir::toNativeSeparators(line.file), *failure);
  std::fputs(message.toUtf8().constData(), stderr);
  return 1;
}

bool CFolioApp::OpenDocumentFile(const QString& path) {
  return frame_->Document()->OnOpenDocument(path);
}

void CFolioApp::OnFileNew() {
  CFolioDoc* document = frame_->Document();
  if (document->SaveModified()) document->OnNewDocument();
}

void CFolioApp::OnFileOpen() {
  const QString path = ChooseFileToOpen(frame_.get());
  if (!path.isEmpty()) frame_->OpenFiles({path});
}

void CFolioApp::OnFilePrintSetup() { frame_->Printing().Setup(); }

void CFolioApp::OnAppAbout() {
  CAboutDlg about(frame_.get());
  about.exec();
}

}  // namespace folio
