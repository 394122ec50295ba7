#include "app/CFolioApp.h"
#include "app/CommandLine.h"
#include "app/CommandLineHelp.h"
#include "engine/run/WriteSignals.h"

namespace {

// The arguments after the program's name, before the application (and Qt's
// own switches such as -platform) has seen them.
QStringList argumentsOf(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  // --help and --version are answered without a display to connect to.
  if (const std::optional<int> status =
          folio::answerHelpOrVersion(folio::parseCommandLine(argumentsOf(argc, argv)))) {
    return *status;
  }
  // Pages past a file-size limit are reported as a full disk's are.
  folio::MakeWriteSignalsFailWrites();
  folio::CFolioApp app(argc, argv);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  if (const std::optional<int> status = app.initInstance(arguments)) {
    app.exitInstance();
    return *status;
  }
  const int status = app.exec();
  app.exitInstance();
  return status;
}
