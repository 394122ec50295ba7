/*
 * Reads the arguments in one pass, noting each switch as a flag and collecting the other words as
 * parameters. After the pass, help or version comes first, then register or unregister, then /pt,
 * then /p, and otherwise opening the first parameter or a new document.
 */
#include "app/CommandLine.h"

#include <QFileInfo>

namespace folio {

namespace {

// The switch's name without its "/", "-" or "--", in lower case; empty for
// an argument that is no switch.
QString switchName(const QString& argument) {
  // For example "--Help" gives "help".
  if (argument.startsWith(QStringLiteral("--"))) return argument.mid(2).toLower();
  // The size check keeps a lone "/" or "-" from counting as a switch; it gives an empty name and
  // becomes a parameter.
  if (argument.size() > 1 && (argument.front() == u'/' || argument.front() == u'-')) {
    return argument.mid(1).toLower();
  }
  return {};
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
  CommandLine line;
  QStringList parameters;
  bool print = false;
  bool printTo = false;
  bool help = false;
  bool version = false;
  for (const QString& argument : arguments) {
    const QString name = switchName(argument);
    if (name == u"help" || name == u"h" || name == u"?") {
      help = true;
    } else if (name == u"version" || name == u"v") {
      version = true;
    } else if (name == u"p") {
      print = true;
    } else if (name == u"pt") {
      printTo = true;
    } else if (name == u"register" || name == u"regserver") {
      // A later register or unregister switch overrides an earlier one, since each overwrites
      // action.
      line.action = CommandLine::Action::kRegister;
    } else if (name == u"unregister" || name == u"unregserver") {
      line.action = CommandLine::Action::kUnregister;
    } else if (name == u"dde") {
      // The desktop never opens files through DDE here: as if not given.
    } else if (name.isEmpty() || argument.front() == u'/' || QFileInfo::exists(argument)) {
      // Other "switches" that start with "/" are absolute paths.
      parameters << argument;
    } else {
      // For example "-x" with no such file goes here.
      line.unknownSwitches << argument;
    }
  }
  if (help || version) {
    // With both given, help wins over version.
    line.action = help ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
    return line;
  }
  if (line.action == CommandLine::Action::kRegister ||
      line.action == CommandLine::Action::kUnregister) {
    return line;
  }
  // QStringList::value gives an empty string when there is no parameter, which the checks below
  // treat as missing.
  line.file = parameters.value(0);
  if (printTo) {
    line.action = CommandLine::Action::kPrintTo;
    line.printer = parameters.value(1);
    line.driver = parameters.value(2);
    line.port = parameters.value(3);
    // The driver and port may stay empty; only the file and the printer are required.
    if (line.file.isEmpty() || line.printer.isEmpty()) {
      line.action = CommandLine::Action::kInvalid;
      line.problem = QStringLiteral("/pt 要有文件和打印机：/pt 文件 打印机 驱动程序 端口");
    }
  } else if (print) {
    line.action = CommandLine::Action::kPrint;
    if (line.file.isEmpty()) {
      line.action = CommandLine::Action::kInvalid;
      line.problem = QStringLiteral("/p 要有打印的文件：/p 文件");
    }
  } else {
    line.action =
        line.file.isEmpty() ? CommandLine::Action::kNewDocument : CommandLine::Action::kOpen;
  }
  return line;
}

}  // namespace folio
