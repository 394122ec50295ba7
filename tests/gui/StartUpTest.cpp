// Start-up: what the command line makes the program do, the settings that
// survive a restart (and nothing else), and the desktop registration. Each
// case makes its own application objects, one after the other, as starts of
// the program would.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cerrno>

#include "app/CFolioApp.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/DesktopRegistration.h"
#include "app/EditorPrinting.h"
#include "app/RecentFileList.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "qtcommon/SystemReasonText.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"

using folio::CommandLine;
using folio::test::MessageRecorder;

// Registering the enum as a metatype lets QTest use CommandLine::Action as a data column type and
// compare it in QCOMPARE.
Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

// The argument count and list are kept at namespace scope because every application object made by
// the tests reads them by reference. They must outlive each object; the list ends with a null
// pointer, as C's argv does.
int argc = 1;
char programName[] = "folio";
char* argv[] = {programName, nullptr};

// One start of the program: start-up with `arguments`, then the exit. The
// program is taken to be `programFile` when one is given.
struct Start {
  // The program file is set before initInstance so that the start sees that location. The
  // registration cases use this to pose as an installed program or as one in the build folder. An
  // empty status means the start goes on to show a window; 0 or 1 means initInstance ended the
  // program with that exit code.
  explicit Start(const QStringList& arguments, const QString& programFile = {}) : app(argc, argv) {
    if (!programFile.isEmpty()) app.setProgramFile(programFile);
    status = app.initInstance(arguments);
  }
  // Ending each start here, on leaving its scope, lets a case run a first start, end it, and then
  // make a second one, as a restart of the program would.
  ~Start() { app.exitInstance(); }

  // The app is declared before status, so it is fully made before initInstance stores its result.
  folio::CFolioApp app;
  std::optional<int> status;
};

// File contents are taken as UTF-8, the encoding the compared desktop entry, mime package and
// mimeapps.list texts are written in.
QString read(const QString& path) { return QString::fromUtf8(folio::test::readFile(path)); }

// The environment of a program run with no display at all: any attempt to
// make a window would end it with an error.
QProcessEnvironment withoutDisplay() {
  // The child starts from this process's environment, so it keeps the temporary folders, and only
  // the display is taken away.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With neither an X11 nor a Wayland display named, a platform plugin that needs one has nothing
  // to connect to.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // An empty QT_QPA_PLATFORM overrides any platform the test run itself was given, such as
  // offscreen, which could make windows without a display.
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
  return environment;
}

// Runs the real program to its end, or fails the test after a minute (a
// window or a message box would wait for ever).
bool runToEnd(QProcess& run, const QStringList& arguments) {
  // FOLIO_PROGRAM is a string-literal macro naming the built program, and it is pasted into
  // QStringLiteral.
  run.start(QStringLiteral(FOLIO_PROGRAM), arguments);
  const bool finished = run.waitForFinished(60'000);
  // A run that has not finished within 60000 ms is killed, so no child is left waiting on a window
  // or box after the test fails.
  if (!finished) run.kill();
  // This is true only for a run that ended by itself without crashing. The exit code is left for
  // each caller to check, since some runs must end with 1.
  return finished && run.exitStatus() == QProcess::NormalExit;
}

// The inode tells a file changed in place from one replaced by a new file of the same name. A
// failed stat gives 0.
ino_t inodeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private:
  // This supplies the data and config homes that every registration and settings path below is
  // built from.
  folio::test::TemporaryXdg xdg_;
  // These are input files for the cases: documents, FIFOs and missing names. Nothing in init
  // clears them, so cases that reuse a name remove or rewrite it first.
  QTemporaryDir files_;

  // The folder and file names must match the ones the application keeps its settings under. If
  // they differ, the restart and no-settings checks would look at a file that never exists.
  QString settingsFile() const {
    return xdg_.configHome() + QStringLiteral("/应用程序向导生成的本地应用程序/Folio生成器.ini");
  }
  QString desktopEntry() const {
    return xdg_.dataHome() + QStringLiteral("/applications/org.folio.Folio.desktop");
  }
  QString earlierDesktopEntry() const {
    return xdg_.dataHome() + QStringLiteral("/applications/folio.desktop");
  }
  QString programIcon() const {
    return xdg_.dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/org.folio.Folio.svg");
  }
  QString earlierProgramIcon() const {
    return xdg_.dataHome() + QStringLiteral("/icons/hicolor/scalable/apps/folio.svg");
  }
  QString mimeAppsList() const { return xdg_.configHome() + QStringLiteral("/mimeapps.list"); }

 private slots:
  // Qt Test calls this before every test function and every data row. Each case therefore starts
  // with no settings, no mimeapps.list and no data home, which the "nothing was written" checks
  // rely on.
  void init() {
    QFile::remove(settingsFile());
    QFile::remove(mimeAppsList());
    QDir(xdg_.dataHome()).removeRecursively();
  }

  // Each row gives the arguments, the expected action, and the file and printer the parse should
  // keep. Unknown switches are passed over, /p and /pt need their operands, and help or version
  // wins wherever it stands.
  void theCommandLineIsRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("printer");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::kNewDocument << ""
                             << "";
    QTest::newRow("/dde") << QStringList{"/dde"} << A::kNewDocument << ""
                          << "";
    QTest::newRow("a file") << QStringList{"book.fol"} << A::kOpen << "book.fol"
                            << "";
    QTest::newRow("an absolute path") << QStringList{"/book.fol"} << A::kOpen << "/book.fol"
                                      << "";
    QTest::newRow("/p") << QStringList{"/p", "book.fol"} << A::kPrint << "book.fol"
                        << "";
    QTest::newRow("/P") << QStringList{"/P", "book.fol"} << A::kPrint << "book.fol"
                        << "";
    // /pt takes four operands: file, printer, driver and port. Only the file and printer are kept,
    // so "drv" and "port" are read and dropped.
    QTest::newRow("/pt") << QStringList{"/pt", "book.fol", "Laser", "drv", "port"} << A::kPrintTo
                         << "book.fol"
                         << "Laser";
    QTest::newRow("/p without a file") << QStringList{"/p"} << A::kInvalid << ""
                                       << "";
    // A missing printer makes the line invalid, yet the file operand is still recorded.
    QTest::newRow("/pt without a printer")
        << QStringList{"/pt", "book.fol"} << A::kInvalid << "book.fol"
        << "";
    QTest::newRow("/Register") << QStringList{"/Register"} << A::kRegister << ""
                               << "";
    QTest::newRow("-Register") << QStringList{"-Register"} << A::kRegister << ""
                               << "";
    QTest::newRow("--register") << QStringList{"--register"} << A::kRegister << ""
                                << "";
    QTest::newRow("/Unregister") << QStringList{"/Unregister"} << A::kUnregister << ""
                                 << "";
    QTest::newRow("--unregister") << QStringList{"--unregister"} << A::kUnregister << ""
                                  << "";
    QTest::newRow("unknown switch") << QStringList{"-x", "a.fol"} << A::kOpen << "a.fol"
                                    << "";
    QTest::newRow("--help") << QStringList{"--help"} << A::kHelp << ""
                            << "";
    QTest::newRow("-h") << QStringList{"-h"} << A::kHelp << ""
                        << "";
    QTest::newRow("/?") << QStringList{"/?"} << A::kHelp << ""
                        << "";
    QTest::newRow("--version") << QStringList{"--version"} << A::kVersion << ""
                               << "";
    QTest::newRow("-V") << QStringList{"-V"} << A::kVersion << ""
                        << "";
    // Help wins even after a complete print request and a registration switch.
    QTest::newRow("help after printing and registering")
        << QStringList{"/p", "book.fol", "/Register", "--help"} << A::kHelp << ""
        << "";
    QTest::newRow("version before a file")
        << QStringList{"--version", "book.fol"} << A::kVersion << ""
        << "";
  }
  // A line carries a problem text exactly when its action is kInvalid, and the last comparison
  // checks both directions.
  void theCommandLineIsRead() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(QString, printer);
    const CommandLine line = folio::parseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.file, file);
    QCOMPARE(line.printer, printer);
    QCOMPARE(line.problem.isEmpty(), action != CommandLine::Action::kInvalid);
  }

  // Unknown switches are collected in the order given, and the operand between them still becomes
  // the file to open.
  void unknownSwitchesAreKeptForTheWarning() {
    const CommandLine line =
        folio::parseCommandLine({QStringLiteral("-x"), QStringLiteral("a.fol"), "--quiet"});
    QCOMPARE(line.unknownSwitches, (QStringList{"-x", "--quiet"}));
    QCOMPARE(line.action, CommandLine::Action::kOpen);
  }

  // Help and version need no display, write nothing (neither settings nor a
  // registration) and end at once.
  void helpAndVersionArePrintedWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("/?") << QStringList{"/?"} << true;
    QTest::newRow("--help with a file") << QStringList{"book.fol", "--help"} << true;
    QTest::newRow("--version") << QStringList{"--version"} << false;
    QTest::newRow("-v") << QStringList{"-v"} << false;
  }
  // The real program runs as a child with no display. Standard error must stay empty and the exit
  // code must be 0.
  void helpAndVersionArePrintedWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    QProcess run;
    run.setProcessEnvironment(withoutDisplay());
    QVERIFY(runToEnd(run, arguments));
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QCOMPARE(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    if (help) {
      // For help, the first line carries the usage with the file operand. Each option must begin
      // exactly one line, so counting matches catches an option that is missing or listed twice.
      const QStringList lines = output.split(u'\n');
      QVERIFY2(lines.first().contains(QStringLiteral("folio [小说文件]")), qPrintable(output));
      for (const char* expected : {"  /p 文件 ", "  /pt 文件 打印机 驱动程序 端口 ", "  /Register ",
                                   "  /Unregister ", "  -h, --help, /? ", "  -v, --version "}) {
        const QString start = QString::fromUtf8(expected);
        const bool listed = std::ranges::count_if(lines, [&](const QString& line) {
                              return line.startsWith(start);
                            }) == 1;
        QVERIFY2(listed, qPrintable(start + u'\n' + output));
      }
    } else {
      // The version output is exact: the program's name, a space, the build's FOLIO_VERSION and
      // one newline.
      QCOMPARE(output, QStringLiteral("Folio生成器 " FOLIO_VERSION "\n"));
    }
    // The data home and the settings file must not exist afterwards. This shows that help and
    // version end before any registration or settings are written.
    QVERIFY(!QFileInfo::exists(xdg_.dataHome()));
    QVERIFY(!QFileInfo::exists(settingsFile()));
  }

  // Writing to /dev/full fails with ENOSPC. The program must notice the failed write, exit with 1
  // and name the system's reason for that error on standard error.
  void aVersionThatCannotBeWrittenFails() {
    QProcess run;
    run.setProcessEnvironment(withoutDisplay());
    run.setStandardOutputFile(QStringLiteral("/dev/full"));
    QVERIFY(runToEnd(run, {QStringLiteral("--version")}));
    QCOMPARE(run.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(run.readAllStandardError()),
             QStringLiteral("folio：无法写到标准输出：%1\n").arg(folio::systemReason(ENOSPC)));
  }

  // The command line is read before the application is made and again by
  // it: the warning must still come once.
  void anUnknownSwitchIsToldOnceAndTheStartGoesOn() {
    // The offscreen platform lets the child make its window without a display. The /p on a missing
    // file then ends the run with 1, instead of leaving it waiting.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(environment);
    const QString missing = files_.filePath(QStringLiteral("missing.fol"));
    QVERIFY(runToEnd(run, {QStringLiteral("--bogus"), QStringLiteral("/p"), missing}));
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    // The warning is counted rather than just looked for, because the switch is seen by both
    // readings of the command line.
    QCOMPARE(errors.count(QStringLiteral("folio：不认识的开关 --bogus，不予理会")), 1);
    QVERIFY2(errors.contains(QStringLiteral("folio：%1 没有打印：").arg(missing)),
             qPrintable(errors));
    QCOMPARE(run.exitCode(), 1);
  }

  // An empty status means initInstance left the program running. The frame is shown with a new,
  // empty, untitled document.
  void withoutArgumentsAnUntitledDocumentShows() {
    Start start({});
    QVERIFY(!start.status);
    QCOMPARE(start.app.mainFrame()->windowTitle(), QStringLiteral("Untitled - Folio生成器"));
    QVERIFY(start.app.mainFrame()->view()->document()->isEmpty());
    QVERIFY(start.app.mainFrame()->isVisible());
  }

  void aNamedFileIsOpened() {
    const QString path = files_.filePath(QStringLiteral("红楼梦.txt"));
    // The file holds a few bytes in an encoding other than UTF-8. The editor must guess that
    // encoding itself to show the text.
    folio::test::writeFile(path, folio::test::bytes(folio::test::Hex("BA EC C2 A5 C3 CE")));
    MessageRecorder messages;
    Start start({path});
    QVERIFY(!start.status);
    // The editor shows a short text at once: its guessed encoding needs no box.
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(start.app.mainFrame()->view()->toPlainText(), QStringLiteral("红楼梦"));
    QCOMPARE(start.app.mainFrame()->windowTitle(), QStringLiteral("红楼梦.txt - Folio生成器"));
  }

  // A file that cannot be opened ends the start with 1 after exactly one message naming it. The
  // frame exists but is never shown.
  void aMissingFileEndsTheProgramWithAnError() {
    MessageRecorder messages;
    Start start({files_.filePath(QStringLiteral("missing.fol"))});
    QCOMPARE(start.status, std::optional<int>(1));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].contains(QStringLiteral("missing.fol")));
    QVERIFY(!start.app.mainFrame()->isVisible());
  }

  // The FIFO has no writer, so an open that waited for one would never return. The start must
  // instead fail with a message beginning with the path; the reason after it is not fixed.
  void aFifoWithoutAWriterEndsTheStartWithAnError() {
    const QString path = files_.filePath(QStringLiteral("fifo"));
    QFile::remove(path);
    // The mode 0600 is read and write for the owner only. The name is removed first because files_
    // outlives a single case.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    MessageRecorder messages;
    Start start({path});
    QCOMPARE(start.status, std::optional<int>(1));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(QStringLiteral("无法打开 %1：").arg(path)),
             qPrintable(messages.texts[0]));
    QVERIFY(!start.app.mainFrame()->isVisible());
  }

  // No one is there to answer a message box: printing that cannot be done
  // ends the program at once, with the reason on standard error.
  void printingWithoutAPrinterIsReported() {
    const QString path = files_.filePath(QStringLiteral("print.fol"));
    folio::test::writeFile(path, "text");
    MessageRecorder messages;
    // /pt names a printer that does not exist. The start must end with 1 and show no box, since no
    // one is there to answer it.
    Start start({QStringLiteral("/pt"), path, QStringLiteral("NoSuchPrinter"), QStringLiteral("d"),
                 QStringLiteral("p")});
    QCOMPARE(start.status, std::optional<int>(1));
    QVERIFY(messages.texts.isEmpty());
    QVERIFY(!start.app.mainFrame()->isVisible());
  }

  // The reason is the text expected after "没有打印：" on standard error. For the FIFO only the opening
  // part is fixed, because the system's reason may vary.
  void theProgramTellsWhyItPrintedNothing_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    const QString path = files_.filePath(QStringLiteral("print.fol"));
    const QString missing = files_.filePath(QStringLiteral("missing.fol"));
    const QString fifo = files_.filePath(QStringLiteral("print-fifo"));
    QTest::newRow("/p without a default printer")
        << QStringList{"/p", path} << path << QStringLiteral("这台电脑没有设置默认打印机。");
    QTest::newRow("/pt with a printer that does not exist")
        << QStringList{"/pt", path, "NoSuchPrinter", "drv", "port"} << path
        << QStringLiteral("这台电脑没有名为“NoSuchPrinter”的打印机。");
    QTest::newRow("/p with a missing file")
        << QStringList{"/p", missing} << missing
        << QStringLiteral("无法打开 %1：文件或文件夹不存在。").arg(missing);
    QTest::newRow("/p with a FIFO that no one writes to")
        << QStringList{"/p", fifo} << fifo << QStringLiteral("无法打开 %1：").arg(fifo);
  }
  void theProgramTellsWhyItPrintedNothing() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // The inputs are made again in the test function, not in the data function. The data function
    // only builds the paths, and each row runs after init with files_ in whatever state earlier
    // rows left it.
    folio::test::writeFile(files_.filePath(QStringLiteral("print.fol")), "text");
    const QString fifo = files_.filePath(QStringLiteral("print-fifo"));
    QFile::remove(fifo);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // No print server and no printer chosen by name: this machine has no
    // printer, whatever the one running the test has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // CUPS_SERVER points at a socket path that does not exist inside files_, so no print server
    // can be reached.
    environment.insert(QStringLiteral("CUPS_SERVER"), files_.filePath(QStringLiteral("no-cups")));
    // HOME moves to the temporary folder so that no per-user printer choice from the real home is
    // read.
    environment.insert(QStringLiteral("HOME"), files_.path());
    // PRINTER and LPDEST can name a default printer, so both are removed to leave none.
    environment.remove(QStringLiteral("PRINTER"));
    environment.remove(QStringLiteral("LPDEST"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(QStringLiteral(FOLIO_PROGRAM), arguments);
    // A message box would wait for ever: then the run is stopped and fails.
    const bool finished = run.waitForFinished(60'000);
    if (!finished) run.kill();
    QVERIFY(finished);
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // Exit code 1 and a message on standard error are the only outcome. Standard output must stay
    // empty.
    QCOMPARE(run.exitCode(), 1);
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    const QString told = QStringLiteral("folio：%1 没有打印：%2").arg(file, reason);
    QVERIFY2(errors.contains(told), qPrintable(errors));
    QVERIFY(run.readAllStandardOutput().isEmpty());
  }

  void theApplicationsCommandsWork() {
    const QString path = files_.filePath(QStringLiteral("opened.fol"));
    folio::test::writeFile(path, "opened");
    Start start({});
    folio::CMainFrame* frame = start.app.mainFrame();
    {
      // The dialog answer lives only in this block. A later file dialog would therefore not be
      // answered with this path.
      folio::test::FileDialogAnswer answer(path);
      frame->action(folio::kIdFileOpen)->trigger();
    }
    QCOMPARE(frame->view()->toPlainText(), QStringLiteral("opened"));

    folio::test::editText(frame->view(), QStringLiteral("changed"));
    // Every save prompt from here on is answered No. The changed text is dropped, and the prompt's
    // wording, naming the current file, is recorded.
    MessageRecorder messages(QMessageBox::No);
    frame->action(folio::kIdFileNew)->trigger();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Save changes to opened.fol?")});
    QCOMPARE(frame->windowTitle(), QStringLiteral("Untitled - Folio生成器"));
    QVERIFY(frame->view()->document()->isEmpty());

    bool aboutWasModal = false;
    // The About box is modal, so trigger does not return while it is open. A zero timer runs
    // inside the box's own event loop, checks its object name and parent, and closes it so that
    // trigger can return.
    QTimer::singleShot(0, [&] {
      QWidget* about = QApplication::activeModalWidget();
      aboutWasModal =
          about && about->objectName() == QStringLiteral("100") && about->parentWidget() == frame;
      if (about) about->close();
    });
    // If no modal widget was up when the timer ran, aboutWasModal stays false and the check below
    // fails.
    frame->action(folio::kIdAppAbout)->trigger();
    QVERIFY(aboutWasModal);

    folio::test::editText(frame->view(), QStringLiteral("changed again"));
    messages.texts.clear();
    // Exit asks once about the unsaved untitled document. After the No answer, the frame is
    // hidden.
    frame->action(folio::kIdAppExit)->trigger();
    QCOMPARE(messages.texts, QStringList{QStringLiteral("Save changes to Untitled?")});
    QVERIFY(!frame->isVisible());
  }

  void recentFilesAndPreviewPagesSurviveARestart() {
    QStringList paths;
    // Each file's content is its own name, so the five files differ.
    for (const char* name : {"1.fol", "2.fol", "3.fol", "4.fol", "5.fol"}) {
      paths << files_.filePath(QString::fromLatin1(name));
      folio::test::writeFile(paths.last(), name);
    }
    {
      Start first({});
      // Five files are opened in order. The list keeps four, newest first: 5, 4, 3, 2, and 1.fol
      // drops off.
      for (const QString& path : paths) first.app.mainFrame()->openFiles({path});
      first.app.mainFrame()->printing().setPreviewPages(2);
    }
    Start second({});
    const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
    QCOMPARE(second.app.recentFiles().paths(), newestFirst);
    // The first recent-file command is numbered "&1 " and shows the shortened name from menuName,
    // not the full path.
    QCOMPARE(second.app.mainFrame()->action(folio::kIdFileMru1)->text(),
             QStringLiteral("&1 ") + folio::menuName(paths[4]));
    QCOMPARE(second.app.mainFrame()->printing().previewPages(), 2);

    // The settings file is read directly. It must hold exactly these two groups and five keys in
    // all, so any further setting written at exit would show up here.
    QSettings settings(settingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), (QStringList{"Recent File List", "Settings"}));
    QCOMPARE(settings.value("Recent File List/File1").toString(), paths[4]);
    QCOMPARE(settings.allKeys().size(), 5);
  }

  // A path of up to thirty characters is shown whole. "/home/reader/novels/book-1.fol" is exactly
  // 30. A longer path keeps only its last folder and file behind "/.../", here 28 characters. A
  // file name of 39 characters is shown alone.
  void recentFilesAreNamedShortlyInTheMenu_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << "/home/a/红楼梦.fol"
                           << "/home/a/红楼梦.fol";
    QTest::newRow("thirty characters") << "/home/reader/novels/book-1.fol"
                                       << "/home/reader/novels/book-1.fol";
    QTest::newRow("long") << "/home/reader/novels/classics/chinese/hongloumeng.fol"
                          << "/.../chinese/hongloumeng.fol";
    QTest::newRow("long file name") << "/home/a/an-uncommonly-long-name-for-a-novel.fol"
                                    << "an-uncommonly-long-name-for-a-novel.fol";
  }
  void recentFilesAreNamedShortlyInTheMenu() {
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(folio::menuName(path), name);
  }

  // A file from the recent list that is gone by the time it is picked gives one message and leaves
  // the list. The second start does not check the entry on its own.
  void aFileThatFailsToOpenLeavesTheRecentFiles() {
    const QString path = files_.filePath(QStringLiteral("gone.fol"));
    folio::test::writeFile(path, "x");
    { Start first({path}); }
    QFile::remove(path);
    MessageRecorder messages;
    Start second({});
    QCOMPARE(second.app.recentFiles().paths(), QStringList{path});
    second.app.mainFrame()->action(folio::kIdFileMru1)->trigger();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(second.app.recentFiles().paths().isEmpty());
  }

  // The test program itself counts as run where it was built, so an ordinary start registers it.
  // The Exec line names its own path.
  void aStartWhereItWasBuiltRegistersTheProgramWithTheDesktop() {
    Start start({});
    const QString entry = read(desktopEntry());
    QVERIFY(entry.contains(QStringLiteral("Name=Folio生成器\n")));
    QVERIFY(entry.contains(QStringLiteral("Icon=org.folio.Folio\n")));
    QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-wqx-fol;")));
    QVERIFY2(entry.contains(
                 QStringLiteral("Exec=\"%1\" %f\n").arg(QCoreApplication::applicationFilePath())),
             qPrintable(entry));
    const QString mime = read(xdg_.dataHome() + "/mime/packages/folio.xml");
    QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.fol\"/>")));
    QVERIFY(mime.contains(QStringLiteral("<comment>Folio.fol</comment>")));
    QVERIFY(QFile::exists(programIcon()));
    // init removed any earlier mimeapps.list, so the start writes one holding only the program's
    // default.
    QCOMPARE(read(mimeAppsList()),
             QStringLiteral("[Default Applications]\n"
                            "application/x-wqx-fol=org.folio.Folio.desktop\n"));
  }

  // An installed program comes with its own entry, in share/applications
  // beside its bin folder, and writes nothing into the home at start; asked
  // to, it registers itself there all the same.
  void onlyAProgramRunWhereItWasBuiltRegistersAtStart_data() {
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("registered");
    QTest::newRow("installed") << true << QStringList{} << false;
    QTest::newRow("in the build folder") << false << QStringList{} << true;
    QTest::newRow("installed, /Register") << true << QStringList{"/Register"} << true;
  }
  // The program file is empty, because only its location matters. An entry in share/applications
  // beside bin marks the program as installed.
  void onlyAProgramRunWhereItWasBuiltRegistersAtStart() {
    QFETCH(bool, installed);
    QFETCH(QStringList, arguments);
    QFETCH(bool, registered);
    QTemporaryDir prefix;
    const QString program = prefix.filePath(QStringLiteral("bin/folio"));
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
    folio::test::writeFile(program, "");
    if (installed) {
      QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("share/applications"))));
      folio::test::writeFile(
          prefix.filePath(QStringLiteral("share/applications/org.folio.Folio.desktop")),
          "[Desktop Entry]\n");
    }
    { Start start(arguments, program); }
    // Registration, when it happens, makes the data home and mimeapps.list. When it does not,
    // neither of them exists.
    QCOMPARE(QFileInfo::exists(xdg_.dataHome()), registered);
    QCOMPARE(QFileInfo::exists(mimeAppsList()), registered);
    if (registered) {
      QVERIFY(read(desktopEntry()).contains(QStringLiteral("Exec=\"%1\" %f\n").arg(program)));
    }
    QFile::remove(mimeAppsList());
  }

  // Earlier versions registered the program as folio.desktop: a start takes
  // that over, so that the desktop shows the program once, and /Unregister
  // removes both. An entry of that name that opens no .fol files is another
  // program's: it, its icon and the default naming it stay. With no entry
  // of that name, the default is an earlier version's (installed, or its
  // entry since removed), but an icon alone may be anyone's.
  void anEarlierVersionsRegistrationIsTakenOver_data() {
    QTest::addColumn<QByteArray>("earlierEntry");
    QTest::addColumn<bool>("entryAndIconGo");
    QTest::addColumn<bool>("defaultIsOurs");
    // "ours" names the .fol MIME type and must be taken over. The second entry opens no .fol
    // files, so it belongs to another program. "none" leaves only the icon and the default naming
    // folio.desktop.
    QTest::newRow("ours") << QByteArray(
                                 "[Desktop Entry]\nType=Application\nName=Folio生成器\nIcon=folio\n"
                                 "Exec=\"/old/folio\" %f\nMimeType=application/x-wqx-fol;\n")
                          << true << true;
    QTest::newRow("another program's")
        << QByteArray("[Desktop Entry]\nType=Application\nName=Folio\nIcon=folio\nExec=folio\n")
        << false << false;
    QTest::newRow("none") << QByteArray() << false << true;
  }
  void anEarlierVersionsRegistrationIsTakenOver() {
    QFETCH(QByteArray, earlierEntry);
    QFETCH(bool, entryAndIconGo);
    QFETCH(bool, defaultIsOurs);
    // The "# mine" line stands for the user's own content. It must survive both the takeover and
    // the removal.
    const QByteArray list = "# mine\n[Default Applications]\napplication/x-wqx-fol=folio.desktop\n";
    // Each phase writes the earlier registration anew, because the first start may already have
    // removed parts of it. The entry file is written only for rows that have one.
    const auto writeEarlierRegistration = [&] {
      QDir().mkpath(QFileInfo(earlierDesktopEntry()).path());
      QDir().mkpath(QFileInfo(earlierProgramIcon()).path());
      QDir().mkpath(xdg_.configHome());
      if (!earlierEntry.isEmpty()) folio::test::writeFile(earlierDesktopEntry(), earlierEntry);
      folio::test::writeFile(earlierProgramIcon(), "<svg/>");
      folio::test::writeFile(mimeAppsList(), list);
    };
    // An entry stays only when it is another program's. The icon stays in the "none" row too,
    // since an icon alone may be anyone's.
    const bool entryStays = !earlierEntry.isEmpty() && !entryAndIconGo;

    writeEarlierRegistration();
    { Start start({}); }
    QCOMPARE(QFileInfo::exists(earlierDesktopEntry()), entryStays);
    QCOMPARE(QFileInfo::exists(earlierProgramIcon()), !entryAndIconGo);
    QVERIFY(QFileInfo::exists(desktopEntry()));
    // When the default is ours, only its value changes, from folio.desktop to
    // org.folio.Folio.desktop. The comment line and the group header stay as they were.
    QCOMPARE(folio::test::readFile(mimeAppsList()),
             defaultIsOurs ? QByteArray("# mine\n[Default Applications]\n"
                                        "application/x-wqx-fol=org.folio.Folio.desktop\n")
                           : list);

    writeEarlierRegistration();
    { Start start({QStringLiteral("/Unregister")}); }
    QCOMPARE(QFileInfo::exists(earlierDesktopEntry()), entryStays);
    QCOMPARE(QFileInfo::exists(earlierProgramIcon()), !entryAndIconGo);
    QVERIFY(!QFileInfo::exists(desktopEntry()));
    QVERIFY(!QFileInfo::exists(programIcon()));
    // Unregistering removes the default line, and with it the group header once the group is left
    // empty. Only "# mine\n" remains.
    QCOMPARE(folio::test::readFile(mimeAppsList()), defaultIsOurs ? QByteArray("# mine\n") : list);
    QFile::remove(mimeAppsList());
  }

  // A default naming another program is left alone by both a start and /Unregister. The file must
  // then read exactly as written.
  void anotherDefaultApplicationIsKept() {
    const QString chosen =
        QStringLiteral("[Default Applications]\napplication/x-wqx-fol=other.desktop\n");
    QDir().mkpath(xdg_.configHome());
    folio::test::writeFile(mimeAppsList(), chosen.toUtf8());
    { Start start({}); }
    { Start start({QStringLiteral("/Unregister")}); }
    QCOMPARE(read(mimeAppsList()), chosen);
    QFile::remove(mimeAppsList());
  }

  // mimeapps.list is the user's and other programs' too: every start leaves
  // it as it is, and the program's line is all that comes and goes.
  void mimeappsListKeepsEveryByteThatIsNotOurs() {
    const QString list = xdg_.configHome() + "/mimeapps.list";
    // The fixture's exact bytes are the reference. The expected line replacement shows its lines
    // end with CRLF, which the added line must follow.
    const QByteArray original = folio::test::bytes(folio::test::ReadFixture("mimeapps.list"));
    QDir().mkpath(xdg_.configHome());
    folio::test::writeFile(list, original);
    // Registration inserts only the program's line right after the group header, with the same
    // CRLF ending. Every other byte stays.
    const QByteArray registered = QByteArray(original).replace(
        "[Default Applications]\r\n",
        "[Default Applications]\r\napplication/x-wqx-fol=org.folio.Folio.desktop\r\n");
    { Start start({}); }
    QCOMPARE(folio::test::readFile(list), registered);
    // A rewrite, even of the same bytes, would put a new file in its place.
    const ino_t inode = inodeOf(list);
    { Start start({}); }
    QCOMPARE(inodeOf(list), inode);
    { Start start({QStringLiteral("/Unregister")}); }
    QCOMPARE(folio::test::readFile(list), original);
    QFile::remove(list);
  }

  // Each row pairs a program path with the exact Exec line the desktop entry must hold for it.
  void theDesktopEntryStartsTheProgramWhereverItIs_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/folio"
                           << "Exec=\"/usr/bin/folio\" %f";
    QTest::newRow("spaces and Chinese") << "/home/李 四/my apps/folio"
                                        << "Exec=\"/home/李 四/my apps/folio\" %f";
    // Quoted for the command line, then each backslash doubled for the entry.
    QTest::newRow("characters the entry escapes")
        << "/opt/a\"b$c`d\\e%/folio"
        << "Exec=\"/opt/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%/folio\" %f";
  }
  void theDesktopEntryStartsTheProgramWhereverItIs() {
    QFETCH(QString, program);
    QFETCH(QString, exec);
    // Only the application object is made, with no start. It is enough for the resource holding
    // the entry's template to be readable.
    folio::CFolioApp app(argc, argv);  // the entry's template is a resource
    const folio::XdgFolders folders{xdg_.dataHome(), xdg_.configHome()};
    // An empty return means the registration succeeded; a non-empty one is the problem text.
    QVERIFY(folio::registerWithDesktop(folders, program).isEmpty());
    const QStringList lines = read(desktopEntry()).split(u'\n');
    QVERIFY2(lines.contains(exec), qPrintable(lines.join(u'\n')));
  }

  // The child keeps this process's display and folders. --register must end by itself with 0 and
  // show no window.
  void theProgramRegistersAndEndsWithoutAWindow() {
    QProcess run;
    run.start(QStringLiteral(FOLIO_PROGRAM), {QStringLiteral("--register")});
    QVERIFY(run.waitForFinished(30'000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
    const QString entry = read(desktopEntry());
    // The Exec line names the canonical path of the program, with any symbolic links resolved.
    const QString program = QFileInfo(QStringLiteral(FOLIO_PROGRAM)).canonicalFilePath();
    QVERIFY2(entry.contains(QStringLiteral("Exec=\"%1\" %f").arg(program)), qPrintable(entry));
    QVERIFY(!QFile::exists(settingsFile()));
  }

  // A plain file where the applications folder belongs makes writing the entry fail.
  void aRegistrationThatFailsIsReported() {
    // A file where the applications folder should be makes writing fail.
    QDir().mkpath(xdg_.dataHome());
    folio::test::writeFile(xdg_.dataHome() + "/applications", "in the way");
    MessageRecorder messages;
    {
      // An explicit /Register that fails ends with 1 and one message naming the entry's path.
      Start start({QStringLiteral("/Register")});
      QCOMPARE(start.status, std::optional<int>(1));
    }
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].contains(desktopEntry()));
    {
      // An ordinary start goes on without a word.
      Start start({});
      QVERIFY(!start.status);
    }
    QCOMPARE(messages.texts.size(), 1);
  }

  // Registering and unregistering end the start at once with 0, before any main frame is made and
  // without writing settings.
  void registerAndUnregisterEndAtOnce() {
    {
      Start start({QStringLiteral("/Register")});
      QCOMPARE(start.status, std::optional<int>(0));
      QVERIFY(!start.app.mainFrame());
    }
    QVERIFY(QFile::exists(desktopEntry()));
    QVERIFY(!QFile::exists(settingsFile()));
    {
      Start start({QStringLiteral("--unregister")});
      QCOMPARE(start.status, std::optional<int>(0));
    }
    QVERIFY(!QFile::exists(desktopEntry()));
    QVERIFY(!QFile::exists(xdg_.dataHome() + "/mime/packages/folio.xml"));
    QVERIFY(!read(xdg_.configHome() + "/mimeapps.list").contains(QStringLiteral("folio.desktop")));
  }
};

// The application-less main makes no QApplication of its own, so each case can make its own
// application objects, one after another. The moc output is included because the Q_OBJECT class is
// declared in this .cpp.
QTEST_APPLESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
