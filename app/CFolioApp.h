#pragma once

#include <QApplication>
#include <QStringList>
#include <memory>
#include <optional>

namespace folio {

class CMainFrame;
class RecentFileList;
struct CommandLine;

// The application: reads the settings, makes the window, acts on the command
// line, and answers the commands that belong to no document (new, open,
// print setup, about, exit, the recent files).
class CFolioApp : public QApplication {
  Q_OBJECT

 public:
  CFolioApp(int& argc, char** argv);
  ~CFolioApp() override;

  // Start-up with the arguments after the program's name. Gives the exit
  // status when the program is to end at once (a file that cannot be
  // opened, printing, registration), or nothing when the window is shown and
  // the event loop is to run.
  std::optional<int> initInstance(const QStringList& arguments);
  // After the event loop: keeps the recent files and the preview's page
  // count for the next start.
  void exitInstance();

  // The program file that start-up registers and tells installed or not by:
  // the running one, unless a test puts it elsewhere.
  void setProgramFile(const QString& path) { programFile_ = path; }

  CMainFrame* mainFrame() const { return frame_.get(); }
  RecentFileList& recentFiles() const { return *recentFiles_; }

 public slots:
  void onFileNew();
  void onFileOpen();
  void onFilePrintSetup();
  void onAppAbout();

 private:
  void loadChineseQtTexts();
  void readProfile();
  void writeProfile() const;
  void createMainFrame();
  std::optional<int> print(const CommandLine& line);
  bool openDocumentFile(const QString& path);

  std::unique_ptr<CMainFrame> frame_;
  RecentFileList* recentFiles_;
  QString programFile_;
  int previewPages_ = 0;
  bool keepProfile_ = true;
};

}  // namespace folio
