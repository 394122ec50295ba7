#pragma once

#include <QString>
#include <QStringList>

namespace folio {

// What the program was started to do.
struct CommandLine {
  enum class Action {
    kNewDocument,  // no file named (also "/dde", which the desktop never sends here)
    kOpen,         // a file to open
    kPrint,        // /p FILE: print on the default printer, show no window
    kPrintTo,      // /pt FILE PRINTER DRIVER PORT: print on the named printer
    kRegister,     // /Register: the desktop entry and the file type, then end
    kUnregister,   // /Unregister: remove them again, then end
    kHelp,         // --help, -h, /?: the switches on standard output, then end
    kVersion,      // --version, -v: the program's name and version, then end
    kInvalid,      // the arguments make no sense; `problem` says why
  };

  Action action = Action::kNewDocument;
  QString file;
  QString printer;
  QString driver;
  QString port;
  QString problem;
  QStringList unknownSwitches;  // left alone; the program says so and goes on
};

// Reads the arguments after the program's name. A switch starts with "/",
// "-" or "--" and is matched without regard to case; the first other
// argument is the file, the ones after it the printer, driver and port of
// /pt. An unknown word after "/" is an absolute path; an unknown switch
// after "-" is left alone. --help and --version win over everything else.
// Reading has no side effects, so that main() can ask before the
// application is made.
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace folio
