#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/encoding/Cp936Codec.h"
#include "engine/encoding/TextCodec.h"
#include "engine/encoding/Utf16.h"
#include "engine/settings/BookDefaults.h"
#include "support/Bytes.h"
#include "support/ChildProcess.h"
#include "support/DamagedFonts.h"
#include "support/Fixtures.h"

extern char** environ;

namespace folio {
namespace {

namespace fs = std::filesystem;
using test::ChildProcess;
using test::Hex;
using test::ReadFile;
using ::testing::HasSubstr;

// A few lines, with every kind of line end, that fill a handful of small
// pages.
constexpr const char* kNovel =
    "第一回　甄士隐梦幻识通灵　贾雨村风尘怀闺秀\r\n"
    "此开卷第一回也。作者自云：因曾历过一番梦幻之后，故将真事隐去，而借“通灵”之说，撰此《石头记》一"
    "书也。\n"
    "故曰“甄士隐”云云。\r"
    "但书中所记何事何人？自又云：今风尘碌碌，一事无成，忽念及当日所有之女子，一一细考较去，觉其行止"
    "见识，皆出于我之上。\n";

// Small pages in an exact format, so that equal books are equal bytes.
const std::vector<std::string> kSmallPages = {"--width",  "100",  "--height",     "100",
                                              "--format", ".Png", "--per-folder", "2"};

std::string Utf16(std::string_view utf8, bool bigEndian) {
  std::string bytes = ToUtf16Le(DecodeText(utf8, TextEncoding::kUtf8).text);
  if (bigEndian) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  }
  return bytes;
}

// The hidden files that pages wait under until they are placed, by their
// paths inside `folder`.
std::set<std::string> StagedUnder(const fs::path& folder) {
  std::set<std::string> staged;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with('.') && name.find(".part-") != std::string::npos) {
      staged.insert(fs::relative(entry.path(), folder).string());
    }
  }
  return staged;
}

// Every entry under `folder`, folders included, by its path inside it.
std::set<std::string> EntriesUnder(const fs::path& folder) {
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries.insert(fs::relative(entry.path(), folder).string());
  }
  return entries;
}

// A child that a failed check leaves running is ended with the test.
struct EndedWithTheTest {
  pid_t pid = -1;
  ~EndedWithTheTest() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// A connection whose other end has sent the start of a novel and then reset
// it, as a server that fails midway does.
int ResetConnection() {
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, 1);
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const int reader = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ::connect(reader, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const int writer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  const std::string start = Utf8ToCp936("第一回　甄士隐梦幻识通灵\r\n");
  EXPECT_EQ(::write(writer, start.data(), start.size()), ssize_t(start.size()));
  const linger abort{1, 0};
  ::setsockopt(writer, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(writer);
  ::close(listener);
  return reader;
}

// What a run says of an encoding it chose for a text shorter than a page.
std::string ShortGuess(const std::string& encoding, const std::string& rival = "") {
  return "folio-make: 按 " + encoding + " 编码读取小说（文字不到一页" + rival +
         "，编码难以确定）。如果读错了，请用 --encoding 指明它的编码：gbk、gb18030、big5、"
         "utf-8 或 utf-16。\n";
}

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The real folio-make, run in a folder of its own as a user would run it.
class FolioMakeTest : public testing::Test {
 protected:
  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "folio-make-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(root_ / name, std::ios::binary) << bytes;
  }

  Run FolioMake(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
                const std::string& environment = "") const {
    std::string command = "cd " + Quoted(root_.string()) + " && " + environment + " " FOLIO_MAKE;
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    const fs::path out = root_.parent_path() / (root_.filename().string() + ".out");
    const fs::path err = root_.parent_path() / (root_.filename().string() + ".err");
    command += " <" + Quoted(input) + " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    Run run;
    const int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return run;
  }

  // Every file under the folder, by its path inside it, with its bytes.
  std::map<std::string, std::string> Tree(const std::string& folder) const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root_ / folder)) {
      if (entry.is_regular_file()) {
        files[fs::relative(entry.path(), root_ / folder).string()] = ReadFile(entry.path());
      }
    }
    return files;
  }

  // folio-make as a child of this test, with the standard streams given.
  ChildProcess::Ended Child(const std::vector<std::string>& arguments,
                            ChildProcess::Streams streams = {},
                            const std::function<void()>& beforeExec = {}) const {
    std::vector<std::string> command = {FOLIO_MAKE};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return ChildProcess(command, root_.string(), streams, beforeExec).Wait();
  }

  // Files a run leaves under a hidden name: a staged page never placed.
  std::vector<std::string> HiddenFiles() const {
    std::vector<std::string> hidden;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
      if (entry.path().filename().string().starts_with(".")) hidden.push_back(entry.path());
    }
    return hidden;
  }

  std::vector<std::string> With(std::vector<std::string> arguments) const {
    arguments.insert(arguments.end(), kSmallPages.begin(), kSmallPages.end());
    return arguments;
  }

  // folio-make started and left running; its output goes nowhere.
  pid_t Start(const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {FOLIO_MAKE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, FOLIO_MAKE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return started == 0 ? pid : -1;
  }

  fs::path root_;
};

TEST_F(FolioMakeTest, EncodingsStandardInputAndThreadsMakeTheSameBook) {
  Write("utf8.txt", kNovel);
  Write("gbk.txt", Utf8ToCp936(kNovel));
  Write("utf8-mark.txt", "\xEF\xBB\xBF" + std::string(kNovel));
  Write("utf16le-mark.txt", "\xFF\xFE" + Utf16(kNovel, false));
  Write("utf16be-mark.txt", "\xFE\xFF" + Utf16(kNovel, true));
  Write("utf16le.txt", Utf16(kNovel, false));
  Write("utf16be.txt", Utf16(kNovel, true));
  struct Case {
    std::string name;
    std::string input;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"utf8", "utf8.txt", With({"utf8.txt", "-o", "书籍/utf8"})},
      {"gbk", "gbk.txt", With({"gbk.txt", "-o", "书籍/gbk"})},
      {"utf8-mark", "", With({"utf8-mark.txt", "-o", "书籍/utf8-mark"})},
      {"utf16le-mark", "", With({"utf16le-mark.txt", "-o", "书籍/utf16le-mark"})},
      {"utf16be-mark", "", With({"utf16be-mark.txt", "-o", "书籍/utf16be-mark"})},
      {"utf16le", "", With({"utf16le.txt", "-o", "书籍/utf16le"})},
      {"utf16be", "", With({"utf16be.txt", "-o", "书籍/utf16be"})},
      {"utf16be-told", "",
       With({"utf16be.txt", "-o", "书籍/utf16be-told", "--encoding", "utf-16be"})},
      {"gbk-as-gb18030", "",
       With({"gbk.txt", "-o", "书籍/gbk-as-gb18030", "--encoding", "gb18030"})},
      {"stdin", "utf8.txt", With({"-", "-o", "书籍/stdin"})},
      {"j1", "gbk.txt", With({"gbk.txt", "-o", "书籍/j1", "-j", "1"})},
      {"j4", "gbk.txt", With({"gbk.txt", "-o", "书籍/j4", "--jobs", "4"})},
  };
  for (const Case& c : cases) {
    const Run run =
        FolioMake(c.arguments, c.input.empty() ? "/dev/null" : (root_ / c.input).string());
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.name << ": no progress without a terminal";
    const std::size_t pages = Tree("书籍/" + c.name).size();
    EXPECT_EQ(run.out,
              "已写出 " + std::to_string(pages) + " 张图片，放在 “书籍/" + c.name + "”。\n");
  }
  const std::map<std::string, std::string> book = Tree("书籍/utf8");
  EXPECT_GE(book.size(), 3u);
  EXPECT_TRUE(book.contains("1/000001.Png"));
  EXPECT_TRUE(book.contains("2/000003.Png"));
  for (const Case& c : cases) EXPECT_EQ(Tree("书籍/" + c.name), book) << c.name;
}

// Web text reaches the page whole: every character below is drawn by some
// installed face (the run says nothing), the invisible ones take no cell, a
// no-break space indents as a space does, and a decomposed accent is the
// composed letter, so each novel makes the book of its plain twin.
TEST_F(FolioMakeTest, EveryCharacterOfWebTextIsDrawn) {
  const std::string drawn =
      "😀❤️👨‍👩‍👧🇨🇳1️⃣👍🏽 𠀀𪚥 ñ ö ‧ © ⟨⟩ •\r\n";
  struct Case {
    std::string name;
    std::string text;
    std::string twin;
  };
  const std::vector<Case> cases = {
      {"emoji", drawn + kNovel, drawn + kNovel},
      {"nbsp", "\u00A0\u00A0甄士隐\u2003梦幻", "  甄士隐 梦幻"},
      {"accent", "Cafe\u0301", "Café"},
      {"zero-width", "a\u200Bb\uFEFFc\u2060d", "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name + ".txt", c.text);
    Write(c.name + ".twin.txt", c.twin);
    const Run run = FolioMake(With({c.name + ".txt", "-o", c.name, "--encoding", "utf-8"}));
    ASSERT_EQ(FolioMake(With({c.name + ".twin.txt", "-o", c.name + ".twin", "--encoding", "utf-8"}))
                  .status,
              0);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Tree(c.name), Tree(c.name + ".twin"));
  }
}

// Short GBK texts whose bytes are valid UTF-8 as well are read as GBK, Big5
// and GB18030 as what they are: each makes the book of its UTF-8 twin.
TEST_F(FolioMakeTest, EveryNovelIsReadAsWhatItIs) {
  // Three characters that code page 936 lacks: kept, as in the UTF-8 twin,
  // and the one no installed face draws is told.
  const std::string gb18030Text = "藏文ཀ，扩展汉字𠀀，表情😀。\r\n" + std::string(kNovel) + kNovel;
  const std::string lacking =
      "folio-make: 注意：有 1 个字符没有一种已安装的字体能画出，书中画成了方框，例如“ཀ”。\n";
  struct Case {
    std::string name;
    std::string bytes;
    std::string utf8;
    std::string warning;
    std::string twinWarning;
  };
  const std::vector<Case> cases = {
      {"maotai", Utf8ToCp936("茅台"), "茅台", ShortGuess("GBK", "，它也能读作 UTF-8"),
       ShortGuess("UTF-8")},
      {"taitai", Utf8ToCp936("太太\r\n什么\r\n一时"), "太太\r\n什么\r\n一时",
       ShortGuess("GBK", "，它也能读作 UTF-8"), ShortGuess("UTF-8")},
      {"big5", test::ReadFixture("hongloumeng-opening.big5.txt"),
       test::ReadFixture("hongloumeng-opening.utf8.txt"), "", ""},
      {"gb18030",
       Hex("B2 D8 CE C4 81 32 EE 38 A3 AC C0 A9 D5 B9 BA BA D7 D6 95 32 82 36 A3 AC B1 ED C7 "
           "E9 94 39 FC 36 A1 A3 0D 0A") +
           Utf8ToCp936(std::string(kNovel) + kNovel),
       gb18030Text, lacking, lacking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name + ".txt", c.bytes);
    Write(c.name + ".utf8.txt", c.utf8);
    const Run run = FolioMake(With({c.name + ".txt", "-o", c.name}));
    const Run twin = FolioMake(With({c.name + ".utf8.txt", "-o", c.name + ".utf8"}));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.warning);
    EXPECT_EQ(twin.err, c.twinWarning);
    EXPECT_FALSE(Tree(c.name).empty());
    EXPECT_EQ(Tree(c.name), Tree(c.name + ".utf8"));
  }
}

// Bytes that are no text are told and drawn as "?", never garbled, blank or
// dropped without a word; and a short text says what it was read as. Each
// makes the book of its UTF-8 twin, which holds "?" where its bytes were.
TEST_F(FolioMakeTest, WhatCannotBeReadIsToldAndDrawnAsAQuestionMark) {
  const std::string gbk = Utf8ToCp936(kNovel);
  std::string third;  // some 1,200 characters
  for (int i = 0; i < 8; ++i) third += kNovel;
  // Past 1 % of characters GBK lacks, a UTF-8 novel is still read whole.
  std::string rare = "";
  for (int i = 0; i < 19799; ++i) rare += "中";
  for (int i = 0; i < 201; ++i) rare += "한";
  const std::string mixed =
      "folio-make: 注意：小说开头是 UTF-8 的字节顺序标记，后面的文字却不是 UTF-8："
      "已跳过这个标记，其余的文字按 GBK 编码读取。\n";
  struct Case {
    std::string name;
    std::string bytes;
    std::vector<std::string> arguments;
    std::string twin;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"mark-before-gbk", "\xEF\xBB\xBF" + gbk, {}, kNovel, mixed},
      {"mark-before-gbk-told", "\xEF\xBB\xBF" + gbk, {"--encoding", "gbk"}, kNovel, mixed},
      {"bad-gbk",
       gbk.substr(0, 6) + "\xFF" + gbk.substr(6) + gbk + "\xFF",
       {},
       std::string(kNovel).insert(9, "?") + kNovel + "?",
       "folio-make: 注意：有 2 处字节不是有效的 GBK，已换成“?”。\n"},
      {"bad-gb18030",
       gbk.substr(0, 6) + "\x81\x30\x20" + gbk.substr(6),
       {"--encoding", "gb18030"},
       std::string(kNovel).insert(9, "?0 "),
       "folio-make: 注意：有 1 处字节不是有效的 GB18030，已换成“?”。\n"},
      {"short-utf16le",
       Utf16("第一回ABC甄士隐", false),
       {},
       "第一回ABC甄士隐",
       ShortGuess("UTF-16LE")},
      {"short-utf16be",
       Utf16("第一回ABC甄士隐", true),
       {},
       "第一回ABC甄士隐",
       ShortGuess("UTF-16BE")},
      {"nul-in-gbk",
       gbk.substr(0, 6) + '\0' + gbk.substr(6) + "!",
       {},
       kNovel + std::string("!"),
       "folio-make: 注意：小说中有 1 个 NUL 字节（0x00），它们不是文字，书中略去了。\n"},
      {"bad-utf8",
       third + "\xFF" + third + "\xFE" + third + "\xFF",
       {},
       third + "?" + third + "?" + third + "?",
       "folio-make: 注意：有 3 处字节不是有效的 UTF-8，已换成“?”。\n"},
      {"rare-utf8", rare, {}, rare, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name + ".txt", c.bytes);
    Write(c.name + ".utf8.txt", c.twin);
    std::vector<std::string> arguments = {c.name + ".txt", "-o", c.name};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Run run = FolioMake(With(arguments));
    ASSERT_EQ(FolioMake(With({c.name + ".utf8.txt", "-o", c.name + ".utf8"})).status, 0);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.told);
    if (!fs::exists(root_ / c.name)) continue;
    EXPECT_FALSE(Tree(c.name).empty());
    EXPECT_EQ(Tree(c.name), Tree(c.name + ".utf8"));
  }
}

// A guess that loses more than 1 % of the novel is refused before anything is
// made; an encoding the user named, or one that the form of UTF-8 decides,
// is obeyed, with the count of what it lost and what GBK lacks.
TEST_F(FolioMakeTest, AGuessThatLosesTheNovelIsRefusedANamedEncodingIsObeyed) {
  Write("korean.txt", "한국어로 쓴 소설입니다.\r\n第一回\r\n");
  Write("big5.txt", Hex("AC F5 BC D3 B9 DA"));  // 紅樓夢, too short for the statistics
  Write("gbk.txt", Utf8ToCp936(kNovel));
  Write("emoji.txt", std::string(kNovel) + "😀\r\n");
  const std::string korean;
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string told;
  };
  const std::vector<Case> cases = {
      {{"big5.txt", "-o", "book"},
       2,
       "folio-make: 按 GBK 编码读取小说时，有 2 个字符（共 4 个字符，占 50%）不是这种编码的文字，"
       "小说多半不是这种编码。请用 --encoding 指明它的编码：gbk、gb18030、big5、utf-8 或 "
       "utf-16。\n"},
      {{"korean.txt", "-o", "book"}, 0, ShortGuess("UTF-8") + korean},
      {{"korean.txt", "-o", "book", "--encoding", "utf-8"}, 0, korean},
      {{"gbk.txt", "-o", "book", "--encoding", "utf-8"},
       0,
       "folio-make: 注意：有 158 处字节不是有效的 UTF-8，已换成“?”。\n"
       "folio-make: 注意：有 5 个字符没有一种已安装的字体能画出，书中画成了方框，例如"
       "“\u02FF”“\U000E3B39”“\u05EB”“\u07B3”“\uEF30”。\n"},
      {{"emoji.txt", "-o", "book"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + std::to_string(c.arguments.size()));
    fs::remove_all(root_ / "book");
    const Run run = FolioMake(With(c.arguments));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.told);
    EXPECT_EQ(fs::exists(root_ / "book"), c.status == 0);
  }
}

// On a terminal folio-make says what it took the novel for; -q keeps it quiet.
TEST_F(FolioMakeTest, OnATerminalTheGuessIsTold) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "no script(1)";
  Write("big5.txt", test::ReadFixture("hongloumeng-opening.big5.txt"));
  for (const bool quiet : {false, true}) {
    const std::string command = std::string(FOLIO_MAKE) +
                                " big5.txt -o book --width 100 --height 100" + (quiet ? " -q" : "");
    const fs::path out = root_.parent_path() / (root_.filename().string() + ".tty");
    const std::string run = "cd " + Quoted(root_.string()) + " && script -qec " + Quoted(command) +
                            " /dev/null </dev/null >" + Quoted(out.string());
    ASSERT_EQ(std::system(run.c_str()), 0);
    const std::string told = ReadFile(out);
    fs::remove(out);
    EXPECT_EQ(told.find("folio-make: 按 Big5 编码读取小说。") != std::string::npos, !quiet) << told;
  }
}

TEST_F(FolioMakeTest, RefusedRunsWriteNothing) {
  Write("novel.txt", kNovel);
  // Short enough to be made, too long for the pages' paths under it.
  std::string longPath = "书籍";
  while (longPath.size() + 201 < PATH_MAX - 30) longPath += "/" + std::string(200, 'd');
  longPath += "/" + std::string(PATH_MAX - 30 - longPath.size() - 1, 'e');
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
    std::string environment;
  };
  const std::vector<Case> cases = {
      {{"novel.txt", "-o", "书籍/书名", "--width", "5"},
       "folio-make: --width 5: 请输入 20 到 2000 之间的整数。\n",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--format", ".Emf"},
       "没有能写出“.Emf”格式图片的编码器",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--format", "webp"},
       "图片文件名“000001webp”没有扩展名",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--colour", "red"},
       "folio-make: 不认识的选项“--colour”。",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--font-height", "-300"}, "放不下一个完整的字符格", ""},
      {{"novel.txt", "-o", "书籍/书名", "--font-file", "novel.txt"},
       "无法把“novel.txt”当作字体读取",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--format", "../x.png"},
       "folio-make: --format ../x.png: 图片格式里不能有“/”。\n",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--format", "/.png"},
       "folio-make: --format /.png: 图片格式里不能有“/”。\n",
       ""},
      {{"novel.txt", "-o", "书籍/书名", "--format", "..\\x.png"},
       "folio-make: --format ..\\x.png: 图片格式里不能有“\\”。\n",
       ""},
      {{"novel.txt", "-o", "书籍/" + std::string(NAME_MAX + 1, 'b') + "/书名"},
       "这一段有 " + std::to_string(NAME_MAX + 1) + " 字节，超过了系统允许的",
       ""},
      {{"novel.txt", "-o", longPath}, "”太长：它有 " + std::to_string(longPath.size()), ""},
      {{"novel.txt", "-o", "书籍/esc\xED\xB2\x80x"},
       "书籍文件夹的路径在第 11 个字节（0xED）处不是 UTF-8 文字",
       ""},
      {{"novel.txt", "-o", "书籍/\xFF"},
       "书籍文件夹的路径在第 8 个字节（0xFF）处不是 UTF-8 文字",
       ""},
      {{"missing.txt", "-o", "书籍/书名"}, "无法打开文件 missing.txt：文件或文件夹不存在", ""},
      {{"novel.txt", "-o", "novel.txt/书名"},
       "无法创建书籍文件夹“novel.txt/书名”：已有同名的文件或文件夹",
       ""},
      {{"novel.txt", "-o", "新/../novel.txt/书名"}, "无法创建书籍文件夹“新/../novel.txt/书名”", ""},
      {{"novel.txt", "-o", "书籍/书名"},
       "找不到能显示中文的字体",
       "FONTCONFIG_FILE=" + Quoted(FOLIO_NO_FONTS_CONF)},
  };
  for (const Case& c : cases) {
    const Run run = FolioMake(c.arguments, "/dev/null", c.environment);
    EXPECT_EQ(run.status, 2) << c.told;
    EXPECT_THAT(run.err, HasSubstr(c.told));
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(std::distance(fs::directory_iterator(root_), {}), 1) << c.told << ": wrote something";
  }
}

// A run holds its book folder from start to end: a second run into it is
// refused and writes nothing, even while the first is only paused. Killed
// outright, the first leaves pages staged under hidden names, but no lock;
// the next run takes those files away, and nothing that merely looks like
// them.
TEST_F(FolioMakeTest, AKilledRunLeavesNeitherItsLockNorItsStagedPagesInTheWay) {
  const std::string sample = ReadFile(FOLIO_EXAMPLES_DIR "/hongloumeng-1-2.gbk.txt");
  std::string novel;
  for (int i = 0; i < 20; ++i) novel += sample;  // more pages than a pause ever lets it make
  Write("long.txt", novel);
  Write("novel.txt", kNovel);
  const fs::path book = root_ / "book";
  EndedWithTheTest running{Start({"-q", "-j", "2", "--width", "40", "--height", "40", "-o",
                                  book.string(), (root_ / "long.txt").string()})};
  const pid_t first = running.pid;
  ASSERT_GT(first, 0);
  // Paused, it places no page: what is staged then stays staged.
  std::set<std::string> leftovers;
  while (leftovers.empty()) {
    ASSERT_EQ(::kill(first, SIGSTOP), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, WUNTRACED), first);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the run ended before it could be caught staging";
    if (fs::exists(book)) leftovers = StagedUnder(book);
    if (leftovers.empty()) {
      ::kill(first, SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  const std::set<std::string> before = EntriesUnder(book);
  const Run refused = FolioMake({"novel.txt", "-o", "book"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            ShortGuess("UTF-8") +
                "folio-make: 另一次制作正在写入书籍文件夹“book”（或它里面、外面的书籍文件夹），"
                "两本书不能同时写在同一处。请等那次制作结束，或换一个书籍文件夹。\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(EntriesUnder(book), before) << "the refused run wrote something";

  ASSERT_EQ(::kill(first, SIGKILL), 0);
  ASSERT_EQ(::waitpid(first, nullptr, 0), first);
  running.pid = -1;
  const std::set<std::string> lookAlikes = {
      ".000001.Jpg.part-abc",
      "1/.000001.Jpg.part-abc",
      "1/.000002.Jpg.part-12",
  };
  for (const std::string& name : lookAlikes) {
    fs::create_directories((book / name).parent_path());
    Write("book/" + name, "mine");
  }
  Write("book/notes.txt", "mine");

  const Run next = FolioMake(With({"novel.txt", "-o", "book"}));
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_EQ(StagedUnder(book), lookAlikes);
  EXPECT_EQ(ReadFile(book / "notes.txt"), "mine");
}

TEST_F(FolioMakeTest, AFormatNamedWithoutItsDotGivesThePagesTheWizardsNames) {
  Write("novel.txt", kNovel);
  const std::vector<std::string> size = {"--width", "100", "--height", "100"};
  std::vector<std::string> named = {"novel.txt", "-o", "named", "--format", "png"};
  std::vector<std::string> listed = {"novel.txt", "-o", "listed", "--format", ".Png"};
  named.insert(named.end(), size.begin(), size.end());
  listed.insert(listed.end(), size.begin(), size.end());
  ASSERT_EQ(FolioMake(named).status, 0);
  ASSERT_EQ(FolioMake(listed).status, 0);
  EXPECT_TRUE(Tree("named").contains("1/000001.Png"));
  EXPECT_EQ(Tree("named"), Tree("listed"));
}

// The layout stays, and with it the pages; the user learns what is cut.
TEST_F(FolioMakeTest, CellsThePictureCutsAreToldAndThePagesStayTheSame) {
  Write("novel.txt", kNovel);
  const Run phone = FolioMake({"novel.txt", "-o", "phone", "--width", "240", "--height", "320"});
  EXPECT_EQ(phone.status, 0);
  EXPECT_EQ(phone.err,
            "folio-make: 注意：每行最后一个字有 3 像素落在图片右边之外；图片宽度改为 243 "
            "像素或文字左边距改为 0 可以放下。\n" +
                ShortGuess("UTF-8"));
  const Run wider = FolioMake({"novel.txt", "-o", "wider", "--width", "243", "--height", "320"});
  EXPECT_EQ(wider.status, 0);
  EXPECT_EQ(wider.err, ShortGuess("UTF-8"));
  EXPECT_EQ(Tree("phone").size(), Tree("wider").size());
}

// A face name nothing on the machine has is drawn in another face, and the
// user is told which; a font file of the user's own draws the pages itself.
TEST_F(FolioMakeTest, TheFaceDrawingThePagesIsTheOneAskedForOrNamed) {
  Write("novel.txt", kNovel);
  const Run unknown = FolioMake(With({"novel.txt", "-o", "unknown", "--font", "NoSuchFace"}));
  EXPECT_EQ(unknown.status, 0);
  EXPECT_THAT(unknown.err,
              HasSubstr("本机没有名为“NoSuchFace”的字体，改用“WenQuanYi Bitmap Song”"));
  for (const char* known : {"宋体", "SimHei", "Noto Sans CJK SC"}) {
    const Run run = FolioMake(With({"novel.txt", "-o", known, "--font", known}));
    EXPECT_EQ(run.status, 0) << known;
    EXPECT_EQ(run.err, "") << known;
  }
  EXPECT_EQ(Tree("unknown"), Tree("宋体")) << "the Song fonts stand in";
  const Run own = FolioMake(
      With({"novel.txt", "-o", "own", "--font-file", "/usr/share/fonts/truetype/arphic/ukai.ttc"}));
  EXPECT_EQ(own.status, 0) << own.err;
  EXPECT_EQ(own.err, "");
  EXPECT_EQ(Tree("own").size(), Tree("宋体").size());
  EXPECT_NE(Tree("own"), Tree("宋体")) << "the pages are drawn in the file's face";
}

// A font file that would hold the run up or draw the book wrong is refused
// before the book folder is made, naming the file; a glyph it holds damaged
// where the check did not look is drawn from another face, and told.
TEST_F(FolioMakeTest, FontFilesThatCannotDrawTheBookAreRefusedOrTold) {
  const std::string original = test::InstalledChineseFont("TrueType");
  if (original.empty()) GTEST_SKIP() << "no TrueType Chinese font";
  const std::string bytes = ReadFile(original);
  Write("novel.txt", kNovel);  // 怀 is in its first line
  fs::create_directory(root_ / "fonts");
  Write("fonts/outlines.ttc", test::WithOutlinesDamaged(bytes));
  Write("fonts/cut.ttc", test::CutShort(bytes));
  Write("fonts/huai.ttc", test::WithGlyphUnreadable(bytes, original, U'怀'));
  ASSERT_EQ(::mkfifo((root_ / "fonts/pipe.ttf").c_str(), 0600), 0);
  struct Case {
    std::string font;
    int status;
    std::string told;
  };
  const std::vector<Case> cases = {
      {"fonts/pipe.ttf", 2, "字体文件“fonts/pipe.ttf”是一个管道，不是普通文件"},
      {"fonts", 2, "字体文件“fonts”是一个文件夹，不是普通文件"},
      {"fonts/outlines.ttc", 2, "字体文件“fonts/outlines.ttc”已经损坏：抽查其中"},
      {"fonts/cut.ttc", 2, "字体文件“fonts/cut.ttc”不完整：文件只有 "},
      {"fonts/huai.ttc", 0,
       "folio-make: 注意：有 1 个字的字形在字体文件里已经损坏，读不出来（第一个是“怀”，在“fonts/"
       "huai.ttc”里），这些字改用其他字体画出。\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.font);
    // A run that waits on the pipe is ended rather than the test.
    const Run run = FolioMake(With({"novel.txt", "-o", "book", "--font-file", c.font}), "/dev/null",
                              "timeout 20");
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_THAT(run.err, HasSubstr(c.told));
    EXPECT_EQ(fs::exists(root_ / "book"), c.status == 0);
    fs::remove_all(root_ / "book");
  }
}

// The title ends its row on the first page, where the stream of the same
// text goes on with the first paragraph.
TEST_F(FolioMakeTest, ParagraphsStartRowsOfTheirOwn) {
  Write("novel.txt", kNovel);
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "stream"})).status, 0);
  const Run run = FolioMake(With({"novel.txt", "-o", "paragraphs", "--paragraphs"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(Tree("paragraphs").at("1/000001.Png"), Tree("stream").at("1/000001.Png"));
}

// --vertical sets the same text in columns: on a square picture the book
// has the same pages, named alike, drawn otherwise; as a CBZ it says that it
// reads right to left.
TEST_F(FolioMakeTest, AVerticalBookHasTheSamePagesInColumnsAndReadsRightToLeft) {
  Write("novel.txt", kNovel);
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "rows"})).status, 0);
  const Run run = FolioMake(With({"novel.txt", "-o", "columns", "--vertical"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::map<std::string, std::string> rows = Tree("rows");
  const std::map<std::string, std::string> columns = Tree("columns");
  ASSERT_EQ(columns.size(), rows.size());
  for (const auto& [name, bytes] : rows) {
    ASSERT_TRUE(columns.contains(name)) << name;
    EXPECT_NE(columns.at(name), bytes) << name;
  }
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "vbook", "--vertical", "--cbz"})).status, 0);
  const ChildProcess::Ended read =
      ChildProcess({"/usr/bin/python3", "-c",
                    "import sys, zipfile, xml.etree.ElementTree as ET\n"
                    "z = zipfile.ZipFile(sys.argv[1])\n"
                    "print(ET.fromstring(z.read('ComicInfo.xml')).find('Manga').text)",
                    "vbook/vbook.cbz"},
                   root_.string(), {})
          .Wait();
  EXPECT_EQ(read.out, "YesAndRightToLeft\n") << read.err;
}

// A converted novel makes the book of the novel converted beforehand, a
// character code page 936 lacks (鈇 → 𫓧) included; a GBK novel in
// traditional characters too.
TEST_F(FolioMakeTest, AConvertedNovelMakesTheBookOfTheConvertedText) {
  const std::string traditional =
      "第一回　甄士隱夢幻識通靈　賈雨村風塵懷閨秀\n"
      "此開卷第一回也。作者自雲：因曾歷過一番夢幻之後，故將真事隱去，而借“通靈”之說。鈇\n";
  const std::string simplified =
      "第一回　甄士隐梦幻识通灵　贾雨村风尘怀闺秀\n"
      "此开卷第一回也。作者自云：因曾历过一番梦幻之后，故将真事隐去，而借“通灵”之说。𫓧\n";
  Write("traditional.txt", traditional);
  Write("simplified.txt", simplified);
  Write("traditional-gbk.txt", Utf8ToCp936(traditional.substr(0, traditional.find("鈇"))));
  Write("simplified-gbk.txt", Utf8ToCp936(simplified.substr(0, simplified.find("𫓧"))));
  struct Case {
    std::string converted;
    std::string asWritten;
    std::vector<std::string> conversion;
  } cases[] = {
      {"traditional.txt", "simplified.txt", {"--convert", "t2s"}},
      {"traditional-gbk.txt", "simplified-gbk.txt", {"--convert", "t2s", "--encoding", "gbk"}},
      {"simplified-gbk.txt", "traditional-gbk.txt", {"--encoding", "gbk", "--convert", "s2t"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments = With({c.converted, "-o", "converted", "--clean"});
    arguments.insert(arguments.end(), c.conversion.begin(), c.conversion.end());
    const Run converted = FolioMake(arguments);
    ASSERT_EQ(converted.status, 0) << c.converted << ": " << converted.err;
    const Run asWritten = FolioMake(With({c.asWritten, "-o", "as-written", "--clean"}));
    ASSERT_EQ(asWritten.status, 0) << c.asWritten << ": " << asWritten.err;
    ASSERT_EQ(FolioMake(With({c.converted, "-o", "unconverted", "--clean"})).status, 0);
    EXPECT_EQ(Tree("converted"), Tree("as-written")) << c.converted;
    EXPECT_NE(Tree("converted"), Tree("unconverted")) << c.converted;
  }
}

// A sparse file: the limit is checked on the size, before a byte is read.
TEST_F(FolioMakeTest, ANovelOverTheEditorsLimitIsRefused) {
  Write("huge.txt", "");
  fs::resize_file(root_ / "huge.txt", kMaxTextBytes + 1);
  const Run run = FolioMake({"huge.txt", "-o", "book"});
  EXPECT_EQ(run.status, 2);
  EXPECT_THAT(run.err, HasSubstr("有 210000001 字节，超过了 210000000 字节的上限"));
  EXPECT_FALSE(fs::exists(root_ / "book"));
}

// Pages are renamed over what bears their names; a novel bearing one would be
// lost, whichever path names it.
TEST_F(FolioMakeTest, ANovelThatIsOneOfItsOwnPagesIsRefusedAndKept) {
  fs::create_directories(root_ / "book");
  Write("book/000002.Jpg", kNovel);
  for (const char* novel : {"book/000002.Jpg", "book/../book/000002.Jpg"}) {
    const Run run = FolioMake({novel, "-o", "book", "--no-subfolders"});
    EXPECT_EQ(run.status, 2) << novel;
    EXPECT_THAT(run.err, HasSubstr("正是第 2 页图片的文件")) << novel;
    EXPECT_EQ(ReadFile(root_ / "book/000002.Jpg"), kNovel);
  }
  EXPECT_EQ(FolioMake({"book/000002.Jpg", "-o", "book"}).status, 0) << "with sub-folders";
  EXPECT_EQ(ReadFile(root_ / "book/000002.Jpg"), kNovel);
}

TEST_F(FolioMakeTest, PagesThatCannotBeStoredEndWithStatusOneAndTheReport) {
  Write("novel.txt", kNovel);
  fs::create_directories(root_ / "book");
  Write("book/1", "a file where the first sub-folder belongs");
  const Run run = FolioMake(With({"novel.txt", "-o", "book"}));
  EXPECT_EQ(run.status, 1);
  // The sub-folder as the user writes it, though the run joins it with "//".
  EXPECT_THAT(run.err, HasSubstr("其中 2 张没能保存。第一张是第 1 页：无法创建文件夹“book/1”："
                                 "已有同名的文件或文件夹\n"));
  const std::size_t written = Tree("book").size() - 1;
  EXPECT_GE(written, 1u);
  EXPECT_EQ(run.out, "已写出 " + std::to_string(written) + " 张图片，放在 “book”。\n");
}

// A book folder used again keeps the earlier book's later pages, and the
// user is told how many; with --clean they go first, and nothing else does.
TEST_F(FolioMakeTest, OldPagesAreToldOrWithCleanRemoved) {
  Write("novel.txt", kNovel);
  Write("longer.txt", std::string(kNovel) + kNovel);
  ASSERT_EQ(FolioMake(With({"longer.txt", "-o", "book"})).status, 0);
  const std::size_t longer = Tree("book").size();
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "alone"})).status, 0);
  const std::map<std::string, std::string> alone = Tree("alone");
  ASSERT_LT(alone.size(), longer);

  const Run kept = FolioMake(With({"novel.txt", "-o", "book"}));
  EXPECT_EQ(kept.status, 0);
  EXPECT_EQ(kept.err, "folio-make: 注意：书籍文件夹里还有 " +
                          std::to_string(longer - alone.size()) +
                          " 个旧的图片文件，不属于这次生成的书籍（这本书到第 " +
                          std::to_string(alone.size()) + " 页为止）。可以用 --clean 删除它们。\n");
  EXPECT_EQ(Tree("book").size(), longer);

  Write("book/notes.txt", "mine");
  const Run cleaned = FolioMake(With({"--clean", "novel.txt", "-o", "book"}));
  EXPECT_EQ(cleaned.status, 0);
  EXPECT_EQ(cleaned.err, "folio-make: 已删除书籍文件夹里 " + std::to_string(longer - alone.size()) +
                             " 个旧的图片文件。\n");
  std::map<std::string, std::string> expected = alone;
  expected["notes.txt"] = "mine";
  EXPECT_EQ(Tree("book"), expected);

  // A one-file book writes no page files: every one there is older.
  const Run archived = FolioMake(With({"--cbz", "novel.txt", "-o", "book"}));
  EXPECT_EQ(archived.status, 0);
  EXPECT_EQ(archived.err, "folio-make: 注意：书籍文件夹里还有 " + std::to_string(alone.size()) +
                              " 个旧的图片文件，不属于这次生成的书籍。可以用 --clean 删除它们。\n");
}

// Nothing the run reads may be lost to it: a novel or font file that a page,
// the archive or --clean would take the place of is refused before anything
// is touched, and stays as it was.
TEST_F(FolioMakeTest, WhatTheRunReadsIsNeverWrittenOverNorCleaned) {
  const fs::path font = "/usr/share/fonts/truetype/arphic/ukai.ttc";
  struct Case {
    std::vector<std::string> arguments;
    std::string kept;  // the file read, under the test's folder
    std::string told;
  };
  const std::vector<Case> cases = {
      {{"--clean", "book/000007.Jpg", "-o", "book"}, "book/000007.Jpg", "--clean 会删除它"},
      {{"--clean", "book/1/000300.Jpg", "-o", "book"}, "book/1/000300.Jpg", "--clean 会删除它"},
      {{"--clean", "a.txt", "shelf/a/000009.Jpg", "-o", "shelf"},
       "shelf/a/000009.Jpg",
       "--clean 会删除它"},
      {{"--cbz", "cb/cb.cbz", "-o", "cb"}, "cb/cb.cbz", "制作时会被它换掉"},
      {{"--pdf", "pd/pd.pdf", "-o", "pd"}, "pd/pd.pdf", "名字像要写出的书籍文件（.pdf）"},
      {{"--font-file", "book/000003.Jpg", "a.txt", "-o", "book", "--no-subfolders"},
       "book/000003.Jpg",
       "字体文件“book/000003.Jpg”正是第 3 页图片的文件"},
      {{"--clean", "--font-file", "book/2/000004.Jpg", "a.txt", "-o", "book"},
       "book/2/000004.Jpg",
       "字体文件“book/2/000004.Jpg”在书籍文件夹里"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    fs::remove_all(root_);
    fs::create_directories(root_ / c.kept);
    fs::remove(root_ / c.kept);
    Write("a.txt", kNovel);
    if (c.kept.find("0000") != std::string::npos && c.told.starts_with("字体文件")) {
      if (!fs::exists(font)) GTEST_SKIP() << "no " << font;
      fs::copy_file(font, root_ / c.kept);
    } else {
      Write(c.kept, kNovel);
    }
    const std::string before = ReadFile(root_ / c.kept);
    const Run run = FolioMake(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr(c.told));
    EXPECT_EQ(ReadFile(root_ / c.kept), before);
  }
}

// An empty novel, as a pipeline that failed gives, is told; with --clean it
// is refused and the book already there stays whole.
TEST_F(FolioMakeTest, AnEmptyNovelIsToldAndNeverCleansABookAway) {
  Write("novel.txt", kNovel);
  Write("empty.txt", "\r\n\n  ");
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "book"})).status, 0);
  const std::map<std::string, std::string> book = Tree("book");

  const Run refused =
      FolioMake(With({"--clean", "-", "-o", "book"}), (root_ / "empty.txt").string());
  EXPECT_EQ(refused.status, 2);
  EXPECT_THAT(refused.err, HasSubstr("标准输入是空的"));
  EXPECT_EQ(Tree("book"), book);

  const Run told = FolioMake(With({"empty.txt", "-o", "blank"}));
  EXPECT_EQ(told.status, 0);
  EXPECT_THAT(told.err, HasSubstr("注意：小说“empty.txt”是空的，书只有一张空白的页。"));
  EXPECT_EQ(Tree("blank").size(), 1u);
}

// A read that fails is no end of the novel: the run is refused with the
// system's reason, and no book folder is made.
TEST_F(FolioMakeTest, ANovelThatCannotBeReadIsRefusedWithTheSystemsReason) {
  fs::create_directory(root_ / "folder");
  const int folder = ::open((root_ / "folder").c_str(), O_RDONLY | O_CLOEXEC);
  const int reset = ResetConnection();
  struct Case {
    const char* what;
    std::string novel;
    int in;
    std::string told;
  };
  const Case cases[] = {
      {"a folder on standard input", "-", folder, "读取标准输入时出错：它是文件夹，不是文件"},
      {"standard input closed", "-", ChildProcess::kClosed, "读取标准输入时出错：文件没有打开"},
      // A reason without words of the program's own is the system's.
      {"a connection reset midway", "-", reset,
       std::string("读取标准输入时出错：") + std::strerror(ECONNRESET)},
      {"a folder as the novel", "folder", ChildProcess::kClosed,
       "读取文件 folder 时出错：它是文件夹，不是文件"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildProcess::Ended run = Child(With({c.novel, "-o", "book"}), {.in = c.in});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "folio-make: " + c.told + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(root_ / "book"));
  }
  ::close(folder);
  ::close(reset);
}

// ulimit -f: the system refuses the page files as a full disk would, and the
// run reports them so instead of being killed halfway through a file.
TEST_F(FolioMakeTest, PagesOverTheFileSizeLimitFailAsOnAFullDisk) {
  Write("novel.txt", kNovel);
  const ChildProcess::Ended run = Child(With({"novel.txt", "-o", "book"}), {}, [] {
    const rlimit smallerThanAPage{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &smallerThanAPage);
  });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("张没能保存。第一张是第 1 页"));
  EXPECT_THAT(run.err, HasSubstr("：文件太大"));
  EXPECT_EQ(run.out, "已写出 0 张图片，放在 “book”。\n");
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// Every page fits under the limit but the archive of them all does not: no
// archive is left, and the reason is the system's, in the message's words.
TEST_F(FolioMakeTest, ACbzOverTheFileSizeLimitIsGivenUpWithTheReason) {
  Write("novel.txt", kNovel);
  ASSERT_EQ(FolioMake(With({"novel.txt", "-o", "pages"})).status, 0);
  rlim_t pages = 0;
  for (const auto& [name, bytes] : Tree("pages")) pages += bytes.size();
  const ChildProcess::Ended run =
      Child(With({"--cbz", "novel.txt", "-o", "book"}), {}, [fewerThanThePages = pages - 1] {
        const rlimit limit{fewerThanThePages, fewerThanThePages};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "folio-make: 制作完毕\n\n无法写入书籍文件“book/book.cbz”：文件太大\n");
  EXPECT_EQ(run.out, "已写出 0 张图片，放在 “book”。\n");
  EXPECT_THAT(Tree("book"), ::testing::IsEmpty());
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// Each thread's stack as large as the whole address space the run may use:
// the system refuses a second thread while one thread still fits.
TEST_F(FolioMakeTest, ThreadsTheSystemWillNotStartEndTheRunInWords) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit a limited address space";
#endif
  Write("novel.txt", kNovel);
  const auto limited = [] {
    const rlimit stack{rlim_t(1) << 30, rlim_t(1) << 30};
    const rlimit space{rlim_t(768) << 20, rlim_t(768) << 20};
    ::setrlimit(RLIMIT_STACK, &stack);
    ::setrlimit(RLIMIT_AS, &space);
  };
  const ChildProcess::Ended one = Child(With({"novel.txt", "-o", "one", "-j", "1"}), {}, limited);
  ASSERT_EQ(one.status, 0) << "one thread fits: " << one.err;
  const ChildProcess::Ended two = Child(With({"novel.txt", "-o", "two", "-j", "2"}), {}, limited);
  EXPECT_EQ(two.signal, 0);
  EXPECT_EQ(two.status, 1);
  EXPECT_THAT(two.err, HasSubstr("制作中断：系统资源不足（"));
  EXPECT_EQ(two.out, "已写出 " + std::to_string(Tree("two").size()) + " 张图片，放在 “two”。\n");
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// The terminal closing stops a run as Ctrl-C does: the pages in hand are
// finished and stored, the book is a whole beginning of its pages.
TEST_F(FolioMakeTest, StopSignalsLeaveWholePagesAndNoStagedFile) {
  std::string novel;
  for (int i = 0; i < 3000; ++i) novel += kNovel;
  Write("novel.txt", novel);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    fs::remove_all(root_ / "book");
    std::vector<std::string> command = {FOLIO_MAKE};
    for (const std::string& argument : With({"novel.txt", "-o", "book"}))
      command.push_back(argument);
    ChildProcess child(command, root_.string(), {});
    ASSERT_TRUE(child.WaitUntil([&] { return fs::exists(root_ / "book/1/000001.Png"); }))
        << "folio-make ended before its first page";
    ::kill(child.Pid(), signal);
    const ChildProcess::Ended run = child.Wait();
    EXPECT_EQ(run.status, 130);
    EXPECT_THAT(run.err, HasSubstr("制作已中断"));
    const std::map<std::string, std::string> book = Tree("book");
    EXPECT_EQ(run.out, "已写出 " + std::to_string(book.size()) + " 张图片，放在 “book”。\n");
    for (std::size_t page = 1; page <= book.size(); ++page) {
      char name[32];
      std::snprintf(name, sizeof name, "%zu/%06zu.Png", (page + 1) / 2, page);
      EXPECT_TRUE(book.contains(name)) << name;
    }
    EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
  }
}

// Each of several novels is the book a run of its own makes, in a folder
// named after it; a novel refused on its own is named, and the others are
// made all the same.
TEST_F(FolioMakeTest, SeveralNovelsMakeTheBooksOfSingleRunsInFoldersOfTheirNames) {
  Write("红楼梦.gbk.txt", Utf8ToCp936(kNovel));
  Write("longer.txt", std::string(kNovel) + kNovel);
  Write("ก.txt", kNovel);  // a name GBK has no character for, which is no obstacle
  ASSERT_EQ(FolioMake(With({"红楼梦.gbk.txt", "-o", "alone/红楼梦"})).status, 0);
  ASSERT_EQ(FolioMake(With({"longer.txt", "-o", "alone/longer"})).status, 0);
  const std::size_t first = Tree("alone/红楼梦").size(), second = Tree("alone/longer").size();
  const std::string made = "已写出 " + std::to_string(first) + " 张图片，放在 “书架/红楼梦”。\n";
  const std::string madeToo =
      "已写出 " + std::to_string(second) + " 张图片，放在 “书架/longer”。\n";
  struct Case {
    std::vector<std::string> novels;
    int status;
    std::string out;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"红楼梦.gbk.txt", "longer.txt"}, 0, made + madeToo + "共 2 本小说，都做成了书籍。\n", ""},
      {{"红楼梦.gbk.txt", "missing.txt", "longer.txt"},
       2,
       made + madeToo + "共 3 本小说，做成了 2 本书籍；1 本被拒绝：《missing》。\n",
       "folio-make: 《missing》无法打开文件 missing.txt：文件或文件夹不存在\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.novels.size());
    fs::remove_all(root_ / "书架");
    std::vector<std::string> arguments = c.novels;
    arguments.insert(arguments.end(), {"-o", "书架"});
    const Run run = FolioMake(With(arguments));
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Tree("书架/红楼梦"), Tree("alone/红楼梦"));
    EXPECT_EQ(Tree("书架/longer"), Tree("alone/longer"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "书架"), {}), 2);
  }
  ASSERT_EQ(FolioMake(With({"ก.txt", "longer.txt", "-o", "书架2"})).status, 0);
  EXPECT_EQ(Tree("书架2/ก"), Tree("alone/红楼梦"));
}

// What would refuse every novel is refused before any book is made.
TEST_F(FolioMakeTest, SeveralNovelsAreRefusedTogetherBeforeAnythingIsMade) {
  fs::create_directory(root_ / "other");
  Write("a.txt", kNovel);
  Write("b.txt", kNovel);
  Write("other/a.gbk.txt", Utf8ToCp936(kNovel));
  struct Case {
    std::vector<std::string> arguments;
    std::string told;
  };
  const std::vector<Case> cases = {
      {{"a.txt", "b.txt"}, "给了 2 本小说，请用 -o BOOKDIR 指明放书籍的文件夹"},
      {{"a.txt", "-", "-o", "book"}, "标准输入（-）只能单独做成一本书"},
      {{"b.txt", "a.txt", "other/a.gbk.txt", "-o", "book"},
       "小说“a.txt”和“other/a.gbk.txt”都会做到书籍文件夹“book/a”里"},
      {{"a.txt", "b.txt", "-o", "book", "--format", ".Emf"}, "没有能写出“.Emf”格式图片的编码器"},
      {{"a.txt", "./a.txt", "-o", "book"}, "小说“./a.txt”给了两次"},
      {{"a.txt", "b.txt", "-o", "a.txt"}, "“a.txt”不是文件夹"},
  };
  for (const Case& c : cases) {
    const Run run = FolioMake(c.arguments);
    EXPECT_EQ(run.status, 2) << c.told;
    EXPECT_THAT(run.err, HasSubstr(c.told));
    EXPECT_EQ(run.err.find(c.told), run.err.rfind(c.told)) << "told once";
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(fs::exists(root_ / "book")) << c.told;
  }
}

// Ctrl-C ends the novel in progress with whole pages, and no later novel is
// begun; the closing line names both.
TEST_F(FolioMakeTest, AStopAmongSeveralNovelsBeginsNoLaterOne) {
  std::string novel;
  for (int i = 0; i < 3000; ++i) novel += kNovel;
  Write("long.txt", novel);
  Write("short.txt", kNovel);
  std::vector<std::string> command = {FOLIO_MAKE};
  for (const std::string& argument : With({"long.txt", "short.txt", "-o", "shelf"}))
    command.push_back(argument);
  ChildProcess child(command, root_.string(), {});
  ASSERT_TRUE(child.WaitUntil([&] { return fs::exists(root_ / "shelf/long/1/000001.Png"); }))
      << "folio-make ended before its first page";
  ::kill(child.Pid(), SIGINT);
  const ChildProcess::Ended run = child.Wait();
  EXPECT_EQ(run.status, 130);
  EXPECT_THAT(run.err, HasSubstr("folio-make: 《long》制作已中断"));
  EXPECT_EQ(run.out, "已写出 " + std::to_string(Tree("shelf/long").size()) +
                         " 张图片，放在 “shelf/long”。\n共 2 本小说，做成了 0 本书籍；1 "
                         "本制作中被中断：《long》；1 本因中断没有制作：《short》。\n");
  EXPECT_FALSE(fs::exists(root_ / "shelf/short"));
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// A second ZIP reader (Python's) checks the archive: each entry against the
// page file a folder book of the same settings holds, in page order,
// stored; then ComicInfo.xml, parsed.
constexpr const char* kReadArchive = R"(
import os, sys, zipfile, xml.etree.ElementTree as ET
archive, folder = sys.argv[1], sys.argv[2]
if zipfile.ZipFile(archive).testzip() is not None: print('damaged')
pages = {f: os.path.join(d, f) for d, _, fs in os.walk(folder) for f in fs}
with zipfile.ZipFile(archive) as z:
    for entry in z.infolist():
        if entry.filename == 'ComicInfo.xml':
            info = ET.fromstring(z.read(entry))
            print('ComicInfo', *(info.find(tag).text for tag in ('Title', 'Writer', 'PageCount', 'LanguageISO')))
        else:
            same = z.read(entry) == open(pages.pop(entry.filename), 'rb').read()
            print(entry.filename, entry.compress_type, 'same' if same else 'differs')
print('not in the archive:', sorted(pages))
)";

// The archive holds exactly the folder book's pages, byte for byte, with
// nothing else beside it in the book folder; a title and an author with
// XML's own characters read back as typed.
TEST_F(FolioMakeTest, CbzHoldsTheFolderBooksPagesStored) {
  Write("novel.txt", kNovel);
  ASSERT_EQ(Child(With({"novel.txt", "-o", "pages"})).status, 0);
  const std::string name = "红楼 <梦> & \"石头\"";
  const ChildProcess::Ended run =
      Child(With({"--cbz", "--author", "曹雪芹 & 高鹗", "novel.txt", "-o", name}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "已写出 3 张图片，放在 “" + name + "/" + name + ".cbz”。\n");
  const std::map<std::string, std::string> book = Tree(name);
  ASSERT_EQ(book.size(), 1u);
  ASSERT_TRUE(book.contains(name + ".cbz"));
  const ChildProcess::Ended read =
      ChildProcess({"/usr/bin/python3", "-c", kReadArchive, name + "/" + name + ".cbz", "pages"},
                   root_.string(), {})
          .Wait();
  EXPECT_EQ(read.out,
            "000001.Png 0 same\n000002.Png 0 same\n000003.Png 0 same\n"
            "ComicInfo " +
                name + " 曹雪芹 & 高鹗 3 zh\nnot in the archive: []\n")
      << read.err;
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// The chapters are listed with their pages, and no book is made.
TEST_F(FolioMakeTest, ListChaptersMakesNoBook) {
  Write("novel.txt", kNovel);
  const ChildProcess::Ended run = Child(With({"--list-chapters", "novel.txt", "-o", "book"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "第 1 页\t第一回　甄士隐梦幻识通灵　贾雨村风尘怀闺秀\n共 1 章。\n");
  EXPECT_FALSE(fs::exists(root_ / "book"));
  Write("plain.txt", "没有章节的文字。\n");
  EXPECT_EQ(Child(With({"--list-chapters", "plain.txt", "-o", "book"})).out, "没有找到章节。\n");
}

// Contents pages come first and are counted in the chapters' pages and in
// the book; a book without chapters gets none, and is told so.
TEST_F(FolioMakeTest, ContentsPagesComeFirstOrAreToldMissing) {
  Write("novel.txt", kNovel);
  const ChildProcess::Ended listed =
      Child(With({"--list-chapters", "--contents", "novel.txt", "-o", "book"}));
  EXPECT_EQ(listed.out, "第 2 页\t第一回　甄士隐梦幻识通灵　贾雨村风尘怀闺秀\n共 1 章。\n");
  const ChildProcess::Ended made = Child(With({"--contents", "novel.txt", "-o", "book"}));
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "已写出 4 张图片，放在 “book”。\n");
  EXPECT_THAT(made.err, Not(HasSubstr("目录")));

  Write("plain.txt", "没有章节的文字。\n");
  const ChildProcess::Ended plain = Child(With({"--contents", "plain.txt", "-o", "plain"}));
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "已写出 1 张图片，放在 “plain”。\n");
  EXPECT_THAT(plain.err, HasSubstr("注意：书中没有找到章节，所以没有做目录页。"));
}

// The PDF is the one file in the book folder, a page to each picture, with
// the book's name and author in its description; with --cbz it is refused.
TEST_F(FolioMakeTest, PdfIsTheWholeBookInOneFile) {
  Write("novel.txt", kNovel);
  const ChildProcess::Ended run =
      Child(With({"--pdf", "--author", "曹雪芹", "novel.txt", "-o", "红楼梦"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "已写出 3 张图片，放在 “红楼梦/红楼梦.pdf”。\n");
  const std::map<std::string, std::string> book = Tree("红楼梦");
  ASSERT_EQ(book.size(), 1u);
  ASSERT_TRUE(book.contains("红楼梦.pdf"));
  const std::string pdf = (root_ / "红楼梦" / "红楼梦.pdf").string();
  EXPECT_EQ(ChildProcess({"/usr/bin/qpdf", "--check", pdf}, ".", {}).Wait().status, 0);
  const ChildProcess::Ended info = ChildProcess({"/usr/bin/mutool", "info", pdf}, ".", {}).Wait();
  EXPECT_THAT(info.out, HasSubstr("Pages: 3"));
  // UTF-16 with its byte-order mark: 红楼梦, 曹雪芹.
  EXPECT_THAT(info.out, HasSubstr("/Title<FEFF7EA2697C68A6>"));
  EXPECT_THAT(info.out, HasSubstr("/Author<FEFF66F996EA82B9>"));

  const ChildProcess::Ended both = Child(With({"--pdf", "--cbz", "novel.txt", "-o", "both"}));
  EXPECT_EQ(both.status, 2);
  EXPECT_THAT(both.err, HasSubstr("--cbz 和 --pdf 只能选一个"));
  EXPECT_FALSE(fs::exists(root_ / "both" / "both.pdf"));
}

// Python reads each entry's name and mode, and parses ComicInfo.xml.
constexpr const char* kArchiveTitleAndModes = R"(
import sys, zipfile, xml.etree.ElementTree as ET
with zipfile.ZipFile(sys.argv[1]) as z:
    print(*sorted({oct(e.external_attr >> 16) for e in z.infolist()}))
    print(ET.fromstring(z.read('ComicInfo.xml')).find('Title').text)
)";

// A book folder given as ".", ".." or "sub/." names its archive after the
// folder it is; a name with a control character still makes ComicInfo.xml
// that an XML reader takes; every entry has the pages' mode.
TEST_F(FolioMakeTest, TheArchiveIsNamedAndTitledAfterTheFoldersRealName) {
  const std::string control =
      "a\x01"
      "z";
  const struct {
    std::string where;  // the run's folder, under the test's
    std::string output;
    std::string archive;  // under the test's folder
    std::string told;
    std::string title;
  } cases[] = {
      {"红楼梦", ".", "红楼梦/红楼梦.cbz", "./红楼梦.cbz", "红楼梦"},
      {"红楼梦/sub", "..", "红楼梦/红楼梦.cbz", "../红楼梦.cbz", "红楼梦"},
      {"", "红楼梦/.", "红楼梦/红楼梦.cbz", "红楼梦/./红楼梦.cbz", "红楼梦"},
      {"", control, control + "/" + control + ".cbz", control + "/" + control + ".cbz", "az"},
  };
  Write("novel.txt", kNovel);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where + " -o " + c.output);
    fs::remove_all(root_ / "红楼梦");
    fs::create_directories(root_ / c.where);
    std::vector<std::string> command = {FOLIO_MAKE, "--cbz", (root_ / "novel.txt").string(), "-o",
                                        c.output};
    for (const std::string& argument : kSmallPages) command.push_back(argument);
    const ChildProcess::Ended run = ChildProcess(command, (root_ / c.where).string(), {}).Wait();
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "已写出 3 张图片，放在 “" + c.told + "”。\n");
    ASSERT_TRUE(fs::is_regular_file(root_ / c.archive));
    const ChildProcess::Ended read =
        ChildProcess({"/usr/bin/python3", "-c", kArchiveTitleAndModes, c.archive}, root_.string(),
                     {})
            .Wait();
    EXPECT_EQ(read.out, "0o100644\n" + c.title + "\n") << read.err;
    EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
  }
}

// Ctrl-C stops a one-file book with no archive at all: half a book in a
// finished-looking file would pass for the whole.
TEST_F(FolioMakeTest, CbzStoppedLeavesNoArchive) {
  std::string novel;
  for (int i = 0; i < 3000; ++i) novel += kNovel;
  Write("novel.txt", novel);
  std::vector<std::string> command = {FOLIO_MAKE};
  for (const std::string& argument : With({"--cbz", "novel.txt", "-o", "book"}))
    command.push_back(argument);
  ChildProcess child(command, root_.string(), {});
  ASSERT_TRUE(child.WaitUntil([&] { return !HiddenFiles().empty(); }))
      << "folio-make ended before it began the archive";
  // The pages go straight into the archive: none waits as a file of its own.
  for (const std::string& hidden : HiddenFiles()) {
    EXPECT_THAT(fs::path(hidden).filename().string(), ::testing::StartsWith(".book.cbz.part-"));
  }
  ::kill(child.Pid(), SIGINT);
  const ChildProcess::Ended run = child.Wait();
  EXPECT_EQ(run.status, 130);
  EXPECT_THAT(run.err, HasSubstr("制作已中断"));
  EXPECT_EQ(run.out, "已写出 0 张图片，放在 “book”。\n");
  EXPECT_THAT(Tree("book"), ::testing::IsEmpty());
  EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
}

// Standard output or error closed, full or read by no one: the pages are
// made all the same, and a final line that cannot arrive makes status 1.
TEST_F(FolioMakeTest, StandardStreamsThatRefuseOutputDoNotEndTheRun) {
  Write("novel.txt", kNovel);
  Write("emoji.txt", std::string(kNovel) + "😀\r\n");  // a warning on standard error
  int gone[2];
  ASSERT_EQ(::pipe2(gone, O_CLOEXEC), 0);
  ::close(gone[0]);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  const std::string told = "已写出 3 张图片，放在 “book”。\n";
  struct Case {
    const char* what;
    std::string novel;
    ChildProcess::Streams streams;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"output closed", "novel.txt", {.out = ChildProcess::kClosed}, 1, "", ""},
      {"output read by no one", "novel.txt", {.out = gone[1]}, 1, "", ""},
      {"output on a full device",
       "novel.txt",
       {.out = full},
       1,
       "",
       "folio-make: 无法把结果写到标准输出：磁盘已满。\n"},
      {"error closed", "emoji.txt", {.err = ChildProcess::kClosed}, 0, told, ""},
      {"error read by no one", "emoji.txt", {.err = gone[1]}, 0, told, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ / "book");
    const ChildProcess::Ended run = Child(With({c.novel, "-o", "book"}), c.streams);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(Tree("book").size(), 3u) << "the whole book";
    EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
  }
  ::close(gone[1]);
  ::close(full);
}

}  // namespace
}  // namespace folio
