#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace folio::cli {

// The option parser's own words, which are English, given in Chinese: the
// headings of the help and what a refused command line is told.

// Ends every refusal of the command line.
inline constexpr const char* kSeeHelp = "用 folio-make --help 查看用法。";

// The help's headings and markers in Chinese. Call before any option is
// added, since options take their group's name when they are added.
void UseChineseHelp(CLI::App& app);

// Why the parser refused `arguments` (the command line without the
// program's name), in Chinese: the kind of mistake, the option and the
// value as the user typed them, and where to read the usage. Nothing of the
// parser's English.
std::string ParseFailureMessage(const CLI::App& app, const CLI::ParseError& error,
                                const std::vector<std::string>& arguments);

}  // namespace folio::cli
