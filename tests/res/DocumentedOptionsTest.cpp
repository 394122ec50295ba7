/*
 * Checks that each installed completion script and the man page source name every long option the
 * program's --help lists and every known image extension; the man page must also name every device
 * preset. Names are matched as whole words, case-blind, so one option can't pass for another that
 * contains it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image/ImageFormat.h"
#include "engine/settings/DevicePresets.h"
#include "support/ChildProcess.h"
#include "support/Fixtures.h"

namespace folio {
namespace {

using test::ChildProcess;
using test::ReadFile;

// Takes its argument by value and returns the upper-cased copy.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A name stands in a text as a word of its own: "--font" is not found in
// "--font-file", nor ".JPE" in ".JPEG". Letters are compared without case,
// as the program compares extensions.
bool NamesWord(const std::string& text, const std::string& name) {
  const std::string haystack = Upper(text);
  const std::string needle = Upper(name);
  const auto partOfName = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  };
  // Every occurrence is tried in turn. For "--FONT" in "--FONT-FILE", the match at 0 ends at index
  // 6, where '-' continues the name, so the search goes on from at + 1. '.' and '*' are not name
  // characters, so "PNG" counts as a word in "*.PNG".
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    const std::size_t end = at + needle.size();
    if ((at == 0 || !partOfName(haystack[at - 1])) &&
        (end == haystack.size() || !partOfName(haystack[end]))) {
      return true;
    }
  }
  return false;
}

// The long options as the program itself lists them.
std::set<std::string> LongOptionsOfHelp() {
  const ChildProcess::Ended help =
      ChildProcess({FOLIO_MAKE, "--help"}, ".", ChildProcess::Streams{}).Wait();
  // EXPECT rather than ASSERT, as gtest's fatal assertions need a function returning void.
  EXPECT_EQ(help.status, 0);
  std::set<std::string> options;
  // Picks every lowercase token starting with "--" out of the help text, wherever it appears.
  const std::regex option("--[a-z][a-z-]*");
  for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert(it->str());
  }
  return options;
}

std::vector<std::string> ImageExtensions() {
  std::istringstream words(KnownImageExtensions());
  return {std::istream_iterator<std::string>(words), {}};
}

std::vector<std::string> DeviceNames() {
  std::vector<std::string> names;
  for (const DevicePreset& preset : DevicePresets()) names.emplace_back(preset.name);
  return names;
}

struct Document {
  const char* name;
  const char* path;
  // The completions ask the program for its devices when they complete,
  // so only the manual names them.
  bool namesDevices;
};

void PrintTo(const Document& document, std::ostream* out) { *out << document.path; }

class DocumentedOptionsTest : public ::testing::TestWithParam<Document> {};

TEST_P(DocumentedOptionsTest, NamesEveryOptionFormatAndDevice) {
  const std::string text = ReadFile(GetParam().path);
  // Stops with one message instead of a failure for every name.
  ASSERT_FALSE(text.empty()) << GetParam().path;
  const std::set<std::string> options = LongOptionsOfHelp();
  // Guards against a help text whose options the pattern missed, which would leave the loop below
  // passing with nothing checked.
  ASSERT_THAT(options, ::testing::Contains("--list-devices"));
  for (const std::string& option : options) EXPECT_TRUE(NamesWord(text, option)) << option;
  for (const std::string& extension : ImageExtensions()) {
    EXPECT_TRUE(NamesWord(text, extension)) << extension;
  }
  if (GetParam().namesDevices) {
    for (const std::string& device : DeviceNames()) EXPECT_TRUE(NamesWord(text, device)) << device;
  }
}

// The name field gives each instantiation its test name.
INSTANTIATE_TEST_SUITE_P(
    InstalledFiles, DocumentedOptionsTest,
    ::testing::Values(Document{"BashCompletion", FOLIO_BASH_COMPLETION_FILE, false},
                      Document{"ZshCompletion", FOLIO_ZSH_COMPLETION_FILE, false},
                      Document{"ManPage", FOLIO_MAN_PAGE_SOURCE, true}),
    [](const ::testing::TestParamInfo<Document>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
