#include "app/CFolioApp.h"
#include "engine/run/WriteSignals.h"

int main(int argc, char** argv) {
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
