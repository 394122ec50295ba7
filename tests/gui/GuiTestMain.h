#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "app/CFolioApp.h"

namespace folio::test {

// Gives the test its own XDG folders, so that settings, the desktop entry
// and the MIME type land in a temporary place and no run sees another's.
// Must exist before the first application object.
class TemporaryXdg {
 public:
  TemporaryXdg() {
    qputenv("XDG_DATA_HOME", (root_.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root_.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root_.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QString dataHome() const { return root_.path() + QStringLiteral("/data"); }
  QString configHome() const { return root_.path() + QStringLiteral("/config"); }

 private:
  QTemporaryDir root_;
};

}  // namespace folio::test

// A test main with one application object for all of the test's cases.
#define FOLIO_GUI_TEST_MAIN(TestObject)     \
  int main(int argc, char** argv) {         \
    folio::test::TemporaryXdg xdg;          \
    folio::CFolioApp app(argc, argv);       \
    TestObject test;                        \
    return QTest::qExec(&test, argc, argv); \
  }
