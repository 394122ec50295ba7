#include "app/CFolioApp.h"

int main(int argc, char** argv) {
  folio::CFolioApp app(argc, argv);
  QStringList arguments = app.arguments();
  arguments.removeFirst();
  if (const std::optional<int> status = app.InitInstance(arguments)) {
    app.ExitInstance();
    return *status;
  }
  const int status = app.exec();
  app.ExitInstance();
  return status;
}
