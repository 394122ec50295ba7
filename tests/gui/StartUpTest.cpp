// Start-up: what the command line makes the program do, the settings that
// survive a restart (and nothing else), and the desktop registration. Each
// case makes its own application objects, one after the other, as starts of
// the program would.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/CFolioApp.h"
#include "app/CFolioDoc.h"
#include "app/CFolioView.h"
#include "app/CMainFrame.h"
#include "app/CommandLine.h"
#include "app/EditorPrinting.h"
#include "app/RecentFileList.h"
#include "gui/GuiTestFiles.h"
#include "gui/GuiTestMain.h"
#include "support/Bytes.h"

using folio::CommandLine;
using folio::test::MessageRecorder;

Q_DECLARE_METATYPE(CommandLine::Action)

namespace {

int argc = 1;
char programName[] = "folio";
char* argv[] = {programName, nullptr};

// One start of the program: start-up with `arguments`, then the exit.
struct Start {
  explicit Start(const QStringList& arguments) : app(argc, argv) {
    status = app.InitInstance(arguments);
  }
  ~Start() { app.ExitInstance(); }

  folio::CFolioApp app;
  std::optional<int> status;
};

QString Read(const QString& path) { return QString::fromUtf8(folio::test::ReadFile(path)); }

}  // namespace

class StartUpTest : public QObject {
  Q_OBJECT

 private:
  folio::test::TemporaryXdg xdg_;
  QTemporaryDir files_;

  QString SettingsFile() const {
    return xdg_.ConfigHome() + QStringLiteral("/应用程序向导生成的本地应用程序/Folio生成器.ini");
  }

 private slots:
  void init() {
    QFile::remove(SettingsFile());
    QDir(xdg_.DataHome()).removeRecursively();
  }

  void theCommandLineIsRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("printer");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << A::NewDocument << ""
                             << "";
    QTest::newRow("/dde") << QStringList{"/dde"} << A::NewDocument << ""
                          << "";
    QTest::newRow("a file") << QStringList{"book.fol"} << A::Open << "book.fol"
                            << "";
    QTest::newRow("an absolute path") << QStringList{"/book.fol"} << A::Open << "/book.fol"
                                      << "";
    QTest::newRow("/p") << QStringList{"/p", "book.fol"} << A::Print << "book.fol"
                        << "";
    QTest::newRow("/P") << QStringList{"/P", "book.fol"} << A::Print << "book.fol"
                        << "";
    QTest::newRow("/pt") << QStringList{"/pt", "book.fol", "Laser", "drv", "port"} << A::PrintTo
                         << "book.fol"
                         << "Laser";
    QTest::newRow("/p without a file") << QStringList{"/p"} << A::Invalid << ""
                                       << "";
    QTest::newRow("/pt without a printer")
        << QStringList{"/pt", "book.fol"} << A::Invalid << "book.fol"
        << "";
    QTest::newRow("/Register") << QStringList{"/Register"} << A::Register << ""
                               << "";
    QTest::newRow("-Register") << QStringList{"-Register"} << A::Register << ""
                               << "";
    QTest::newRow("--register") << QStringList{"--register"} << A::Register << ""
                                << "";
    QTest::newRow("/Unregister") << QStringList{"/Unregister"} << A::Unregister << ""
                                 << "";
    QTest::newRow("--unregister") << QStringList{"--unregister"} << A::Unregister << ""
                                  << "";
    QTest::newRow("unknown switch") << QStringList{"-x", "a.fol"} << A::Open << "a.fol"
                                    << "";
  }
  void theCommandLineIsRead() {
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Action, action);
    QFETCH(QString, file);
    QFETCH(QString, printer);
    const CommandLine line = folio::ParseCommandLine(arguments);
    QCOMPARE(line.action, action);
    QCOMPARE(line.file, file);
    QCOMPARE(line.printer, printer);
    QCOMPARE(line.problem.isEmpty(), action != CommandLine::Action::Invalid);
  }

  void withoutArgumentsAnUntitledDocumentShows() {
    Start start({});
    QVERIFY(!start.status);
    QCOMPARE(start.app.MainFrame()->windowTitle(), QStringLiteral("Untitled - Folio生成器"));
    QVERIFY(start.app.MainFrame()->View()->document()->isEmpty());
    QVERIFY(start.app.MainFrame()->isVisible());
  }

  void aNamedFileIsOpened() {
    const QString path = files_.filePath(QStringLiteral("红楼梦.txt"));
    folio::test::WriteFile(path, folio::test::Bytes(folio::test::Hex("BA EC C2 A5 C3 CE")));
    Start start({path});
    QVERIFY(!start.status);
    QCOMPARE(start.app.MainFrame()->View()->toPlainText(), QStringLiteral("红楼梦"));
    QCOMPARE(start.app.MainFrame()->windowTitle(), QStringLiteral("红楼梦.txt - Folio生成器"));
  }

  void aMissingFileEndsTheProgramWithAnError() {
    MessageRecorder messages;
    Start start({files_.filePath(QStringLiteral("missing.fol"))});
    QCOMPARE(start.status, std::optional<int>(1));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].contains(QStringLiteral("missing.fol")));
    QVERIFY(!start.app.MainFrame()->isVisible());
  }

  void printingWithoutAPrinterIsReported() {
    const QString path = files_.filePath(QStringLiteral("print.fol"));
    folio::test::WriteFile(path, "text");
    MessageRecorder messages;
    Start start({QStringLiteral("/pt"), path, QStringLiteral("NoSuchPrinter"), QStringLiteral("d"),
                 QStringLiteral("p")});
    QCOMPARE(start.status, std::optional<int>(1));
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(messages.texts[0].contains(QStringLiteral("NoSuchPrinter")));
    QVERIFY(!start.app.MainFrame()->isVisible());
  }

  void recentFilesAndPreviewPagesSurviveARestart() {
    QStringList paths;
    for (const char* name : {"1.fol", "2.fol", "3.fol", "4.fol", "5.fol"}) {
      paths << files_.filePath(QString::fromLatin1(name));
      folio::test::WriteFile(paths.last(), name);
    }
    {
      Start first({});
      for (const QString& path : paths) first.app.MainFrame()->OpenFiles({path});
      first.app.MainFrame()->Printing().SetPreviewPages(2);
    }
    Start second({});
    const QStringList newestFirst{paths[4], paths[3], paths[2], paths[1]};
    QCOMPARE(second.app.RecentFiles().Paths(), newestFirst);
    QCOMPARE(second.app.MainFrame()->Action(folio::kIdFileMru1)->text(),
             QStringLiteral("&1 ") + folio::MenuName(paths[4]));
    QCOMPARE(second.app.MainFrame()->Printing().PreviewPages(), 2);

    QSettings settings(SettingsFile(), QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), (QStringList{"Recent File List", "Settings"}));
    QCOMPARE(settings.value("Recent File List/File1").toString(), paths[4]);
    QCOMPARE(settings.allKeys().size(), 5);
  }

  void aFileThatFailsToOpenLeavesTheRecentFiles() {
    const QString path = files_.filePath(QStringLiteral("gone.fol"));
    folio::test::WriteFile(path, "x");
    { Start first({path}); }
    QFile::remove(path);
    MessageRecorder messages;
    Start second({});
    QCOMPARE(second.app.RecentFiles().Paths(), QStringList{path});
    second.app.MainFrame()->Action(folio::kIdFileMru1)->trigger();
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY(second.app.RecentFiles().Paths().isEmpty());
  }

  void everyStartRegistersTheProgramWithTheDesktop() {
    Start start({});
    const QString entry = Read(xdg_.DataHome() + "/applications/folio.desktop");
    QVERIFY(entry.contains(QStringLiteral("Name=Folio生成器\n")));
    QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-wqx-fol;")));
    QVERIFY2(entry.contains(
                 QStringLiteral("Exec=\"%1\" %f\n").arg(QCoreApplication::applicationFilePath())),
             qPrintable(entry));
    const QString mime = Read(xdg_.DataHome() + "/mime/packages/folio.xml");
    QVERIFY(mime.contains(QStringLiteral("<glob pattern=\"*.fol\"/>")));
    QVERIFY(mime.contains(QStringLiteral("<comment>Folio.fol</comment>")));
    QVERIFY(QFile::exists(xdg_.DataHome() + "/icons/hicolor/scalable/apps/folio.svg"));
    QCOMPARE(Read(xdg_.ConfigHome() + "/mimeapps.list"),
             QStringLiteral("[Default Applications]\napplication/x-wqx-fol=folio.desktop\n"));
  }

  void anotherDefaultApplicationIsKept() {
    const QString chosen =
        QStringLiteral("[Default Applications]\napplication/x-wqx-fol=other.desktop\n");
    QDir().mkpath(xdg_.ConfigHome());
    folio::test::WriteFile(xdg_.ConfigHome() + "/mimeapps.list", chosen.toUtf8());
    { Start start({}); }
    { Start start({QStringLiteral("/Unregister")}); }
    QCOMPARE(Read(xdg_.ConfigHome() + "/mimeapps.list"), chosen);
    QFile::remove(xdg_.ConfigHome() + "/mimeapps.list");
  }

  void registerAndUnregisterEndAtOnce() {
    {
      Start start({QStringLiteral("/Register")});
      QCOMPARE(start.status, std::optional<int>(0));
      QVERIFY(!start.app.MainFrame());
    }
    QVERIFY(QFile::exists(xdg_.DataHome() + "/applications/folio.desktop"));
    QVERIFY(!QFile::exists(SettingsFile()));
    {
      Start start({QStringLiteral("--unregister")});
      QCOMPARE(start.status, std::optional<int>(0));
    }
    QVERIFY(!QFile::exists(xdg_.DataHome() + "/applications/folio.desktop"));
    QVERIFY(!QFile::exists(xdg_.DataHome() + "/mime/packages/folio.xml"));
    QVERIFY(!Read(xdg_.ConfigHome() + "/mimeapps.list").contains(QStringLiteral("folio.desktop")));
  }
};

QTEST_APPLESS_MAIN(StartUpTest)
#include "StartUpTest.moc"
