#pragma once

#include <QString>
#include <optional>

namespace folio {

struct CommandLine;

// What `folio --help` prints: the usage and every switch, one line each.
QString commandLineHelp();

// What `folio --version` prints: the program's name and version.
QString versionText();

// Answers --help and --version on standard output. They need no window and
// so no display: main() asks before the application is made, which would
// otherwise connect to one. Gives the exit status when `line` asked for
// either (1 when standard output took not all of it), nothing otherwise.
std::optional<int> answerHelpOrVersion(const CommandLine& line);

}  // namespace folio
