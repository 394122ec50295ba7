/*
 * Runs the program's bash and zsh completions as child processes in a scratch folder and checks
 * that the words they offer for the last word match what the program itself takes. Each Case pairs
 * the typed words with the expected set, which is drawn where possible from the program's own
 * tables of image extensions, device presets and conversions. The suite crosses both shells with
 * every case: SetUp fills the folder, Command builds the shell's command line, and the test
 * compares the shell's reply line by line. A second test checks that the listed encodings are ones
 * the program knows.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/encoding/TextEncoding.h"
#include "engine/image/ImageFormat.h"
#include "engine/settings/DevicePresets.h"
#include "engine/text/Conversions.h"
#include "support/ChildProcess.h"

namespace folio {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;

// The names completion should offer after --encoding; "auto" is not an encoding name itself, so
// the last test lets it through by hand.
const std::vector<std::string> kEncodings = {"auto",  "gbk",    "gb18030",  "big5",
                                             "utf-8", "utf-16", "utf-16le", "utf-16be"};

// Each word is taken by value so it can be changed; the cast to unsigned char keeps toupper
// defined for bytes above 127. Words differing only in case collapse, so {"png", "PNG"} becomes
// {"PNG"}.
std::set<std::string> Upper(const std::set<std::string>& words) {
  std::set<std::string> upper;
  for (std::string word : words) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    upper.insert(word);
  }
  return upper;
}

// Blank lines are dropped and duplicates merge, so neither the shell's order nor a trailing
// newline matters; an empty reply gives an empty set.
std::set<std::string> Lines(const std::string& text) {
  std::set<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.insert(line);
  }
  return lines;
}

// An empty prefix matches every preset.
std::set<std::string> DevicesStartingWith(const std::string& prefix) {
  std::set<std::string> names;
  for (const DevicePreset& preset : DevicePresets()) {
    if (std::string_view(preset.name).starts_with(prefix)) names.emplace(preset.name);
  }
  return names;
}

std::set<std::string> ConversionsStartingWith(const std::string& prefix) {
  std::set<std::string> names;
  for (const Conversion& conversion : Conversions()) {
    if (conversion.name.starts_with(prefix)) names.emplace(conversion.name);
  }
  return names;
}

// The known extensions come as one whitespace-separated string, which istream_iterator splits into
// words.
std::set<std::string> ImageExtensions() {
  std::istringstream words(KnownImageExtensions());
  return {std::istream_iterator<std::string>(words), {}};
}

// The words after the program's name, the last one being completed, in a
// folder that holds a novel, a book folder and a file whose name looks like
// an option.
struct Case {
  const char* name;
  std::vector<std::string> words;
  std::set<std::string> offered;
  bool anyCase = false;  // extensions are the program's whatever their case
};

// "FormatWithoutItsDot" expects "png" for "p", without a leading dot. After "--", a word starting
// with "-" is expected to complete to the file "-x.txt" rather than to option names.
std::vector<Case> Cases() {
  return {
      {"OptionName", {"--form"}, {"--format"}},
      {"Formats", {"--format", ""}, ImageExtensions(), true},
      {"FormatWithoutItsDot", {"--format", "p"}, {"png"}},
      {"Devices", {"--device", ""}, DevicesStartingWith("")},
      {"DevicesStartingWithE", {"--device", "e"}, DevicesStartingWith("e")},
      {"Encodings", {"--encoding", ""}, {kEncodings.begin(), kEncodings.end()}},
      {"Conversions", {"--convert", ""}, ConversionsStartingWith("")},
      {"ConversionsStartingWithS2", {"--convert", "s2"}, ConversionsStartingWith("s2")},
      {"BookFolders", {"-o", ""}, {"book"}},
      {"FontFiles", {"--font-file", ""}, {"book", "face.ttf"}},
      {"Novels", {""}, {"book", "face.ttf", "novel.txt", "-x.txt"}},
      {"NovelsAfterDashes", {"--", "-"}, {"-x.txt"}},
  };
}

// Lets gtest name a case by its name in messages instead of dumping its bytes.
void PrintTo(const Case& given, std::ostream* out) { *out << given.name; }

enum class Shell { kBash, kZsh };

void PrintTo(Shell shell, std::ostream* out) { *out << (shell == Shell::kBash ? "bash" : "zsh"); }

// Asks the shell, with the completion installed as its own, what it offers
// for the last word.
class CompletionTest : public ::testing::TestWithParam<std::tuple<Shell, Case>> {
 protected:
  // mkdtemp fills in the XXXXXX in place, so the pattern's own buffer is passed; the files are
  // created empty by temporary streams.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folio-completion-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    fs::create_directory(folder_ / "book");
    for (const char* file : {"novel.txt", "face.ttf", "-x.txt"}) std::ofstream(folder_ / file);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // For zsh, the words are joined after the program into one line, passed as a single argument to
  // the helper script, with -f so no startup files load. For bash, the inline script sources
  // bash-completion and then the folio-make completion, shifts those two paths off, and rebuilds
  // COMP_WORDS from the rest. The program is word 0 and the last word is the one completed. It
  // calls _folio_make with the command, the current word and the previous word, then prints
  // COMPREPLY one per line; "bash" becomes $0.
  std::vector<std::string> Command(Shell shell, const std::vector<std::string>& words) const {
    if (shell == Shell::kZsh) {
      std::string line = FOLIO_MAKE;
      for (const std::string& word : words) line += " " + word;
      return {FOLIO_TEST_ZSH, "-f", FOLIO_ZSH_COMPLETE, FOLIO_COMPLETIONS_DIR, line};
    }
    std::vector<std::string> command = {FOLIO_TEST_BASH,
                                        "-c",
                                        R"(source "$1"; source "$2"; shift 2
           COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
           COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
           _folio_make "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
           printf '%s\n' "${COMPREPLY[@]}")",
                                        "bash",
                                        FOLIO_TEST_BASH_COMPLETION,
                                        std::string(FOLIO_COMPLETIONS_DIR) + "/folio-make",
                                        FOLIO_MAKE};
    // Appended after the program, the words become COMP_WORDS[1] onward.
    command.insert(command.end(), words.begin(), words.end());
    return command;
  }

  fs::path folder_;
};

TEST_P(CompletionTest, OffersWhatTheProgramTakes) {
  const auto& [shell, given] = GetParam();
  // An empty configured path means the shell or its completion support was not found.
  if (shell == Shell::kBash && std::string(FOLIO_TEST_BASH_COMPLETION).empty()) {
    GTEST_SKIP() << "bash-completion is not installed";
  }
  if (shell == Shell::kZsh && std::string(FOLIO_TEST_ZSH).empty()) {
    GTEST_SKIP() << "zsh is not installed";
  }
  // A shell that never ends its completion fails the test instead of
  // holding it up.
  const ChildProcess::Ended ended =
      ChildProcess(Command(shell, given.words), folder_.string(), ChildProcess::Streams{}, [] {
        ::alarm(30);
      }).Wait();
  // A nonzero status shows the shell's stderr; if the alarm ends the shell, status stays -1 and
  // the assertion fails.
  ASSERT_EQ(ended.status, 0) << ended.err;
  const std::set<std::string> offered = Lines(ended.out);
  // Extensions compare case-blind because the program accepts them in any case.
  if (given.anyCase) {
    EXPECT_EQ(Upper(offered), Upper(given.offered));
  } else {
    EXPECT_EQ(offered, given.offered);
  }
}

// Test names join the shell and the case name, such as "BashOptionName", since gtest allows only
// alphanumerics and underscores there.
INSTANTIATE_TEST_SUITE_P(Shells, CompletionTest,
                         ::testing::Combine(::testing::Values(Shell::kBash, Shell::kZsh),
                                            ::testing::ValuesIn(Cases())),
                         [](const ::testing::TestParamInfo<CompletionTest::ParamType>& info) {
                           return std::string(std::get<Shell>(info.param) == Shell::kBash ? "Bash"
                                                                                          : "Zsh") +
                                  std::get<Case>(info.param).name;
                         });

// Any listed name but "auto" that EncodingNamed does not recognise fails, with the name in the
// message.
TEST(CompletionEncodings, AreTheProgramsOwn) {
  for (const std::string& name : kEncodings) {
    EXPECT_TRUE(name == "auto" || EncodingNamed(name)) << name;
  }
}

}  // namespace
}  // namespace folio
