/*
 * A fixed table describes each command's menu text, prompt, keys and icon, and separate lists give
 * the menus, the toolbar buttons and the key-only commands, with 0 standing for a separator. Each
 * table is a function-local static built on first use and kept for the rest of the program.
 * findCommand searches the table by number, and the three text functions derive what the menu,
 * status bar and tooltip show from an entry's strings.
 */
#include "app/CommandTable.h"

#include <QRegularExpression>
#include <algorithm>

#include "app/CommandIds.h"

namespace folio {

using namespace Qt::StringLiterals;

namespace {

// Turns one key combination into a sequence, so the table can list several keys per command.
QKeySequence keys(QKeyCombination combination) { return QKeySequence(combination); }

const std::vector<CommandInfo>& commandTable() {
  // Entries with an empty text, the two pane commands, have keys but never appear in a menu.
  static const std::vector<CommandInfo> commands = {
      {kIdFileNew,
       u"新建\tCtrl+N(&N)"_s,
       u"创建新文档\n新建"_s,
       {keys(Qt::CTRL | Qt::Key_N)},
       u":/icons/new.svg"_s},
      {kIdFileOpen,
       u"打开...\tCtrl+O(&O)"_s,
       u"打开现有文档\n打开"_s,
       {keys(Qt::CTRL | Qt::Key_O)},
       u":/icons/open.svg"_s},
      {kIdFileSave,
       u"保存\tCtrl+S(&S)"_s,
       u"保存活动文档\n保存"_s,
       {keys(Qt::CTRL | Qt::Key_S)},
       u":/icons/save.svg"_s},
      {kIdFileSaveAs, u"另存为(&A)..."_s, u"用新名称保存活动文档\n另存为"_s, {}, {}},
      {kIdFilePrint,
       u"打印...\tCtrl+P(&P)"_s,
       u"打印活动文档\n打印"_s,
       {keys(Qt::CTRL | Qt::Key_P)},
       u":/icons/print.svg"_s},
      {kIdFilePrintPreview, u"打印预览(&V)"_s, u"显示整页\n打印预览"_s, {}, {}},
      {kIdFilePrintSetup, u"打印设置(&R)..."_s, u"更改打印机选项和打印选项\n打印设置"_s, {}, {}},
      {kIdFileMru1, u"最近的文件"_s, u"打开此文档"_s, {}, {}},
      {kIdAppExit, u"退出(&X)"_s, u"退出应用程序；提示保存文档\n退出"_s, {}, {}},
      {kIdEditUndo,
       u"撤消\tCtrl+Z(&U)"_s,
       u"撤消上一操作\n撤消"_s,
       {keys(Qt::CTRL | Qt::Key_Z), keys(Qt::ALT | Qt::Key_Backspace)},
       {}},
      {kIdEditCut,
       u"剪切\tCtrl+X(&T)"_s,
       u"剪切选定内容并将其放到剪贴板上\n剪切"_s,
       {keys(Qt::CTRL | Qt::Key_X), keys(Qt::SHIFT | Qt::Key_Delete)},
       u":/icons/cut.svg"_s},
      {kIdEditCopy,
       u"复制\tCtrl+C(&C)"_s,
       u"复制选定内容并将其放到剪贴板上\n复制"_s,
       {keys(Qt::CTRL | Qt::Key_C), keys(Qt::CTRL | Qt::Key_Insert)},
       u":/icons/copy.svg"_s},
      {kIdEditPaste,
       u"粘贴\tCtrl+V(&P)"_s,
       u"插入剪贴板内容\n粘贴"_s,
       {keys(Qt::CTRL | Qt::Key_V), keys(Qt::SHIFT | Qt::Key_Insert)},
       u":/icons/paste.svg"_s},
      {kIdMakeBook, u"制作书籍(&M)"_s, u"制作图片书籍\n制作书籍"_s, {}, u":/icons/make-book.svg"_s},
      {kIdLinkRexue, u"热血中文(&R)"_s, {}, {}, {}},
      {kIdLinkQidian, u"起点中文(&C)"_s, {}, {}, {}},
      {kIdLinkTianying, u"天鹰文学(&T)"_s, {}, {}, {}},
      {kIdViewToolbar, u"工具栏(&T)"_s, u"显示或隐藏工具栏\n切换工具栏"_s, {}, {}},
      {kIdViewStatusBar, u"状态栏(&S)"_s, u"显示或隐藏状态栏\n切换状态栏"_s, {}, {}},
      {kIdAppAbout,
       u"关于 Folio生成器(&A)..."_s,
       u"显示程序信息、版本号和版权\n关于"_s,
       {},
       u":/icons/about.svg"_s},
      {kIdWebsite, u"网站(&W)"_s, {}, {}, {}},
      {kIdHelp, u"帮助(&H)"_s, {}, {}, {}},
      {kIdNextPane, {}, u"切换到下一个窗格\n下一窗格"_s, {keys(Qt::Key_F6)}, {}},
      {kIdPrevPane, {}, u"切换回上一个窗格\n上一窗格"_s, {keys(Qt::SHIFT | Qt::Key_F6)}, {}},
  };
  return commands;
}

}  // namespace

const CommandInfo* findCommand(int id) {
  // The recent-file entries share the first entry's text and prompt.
  if (id > kIdFileMru1 && id < kIdFileMru1 + kRecentFileCount) id = kIdFileMru1;
  const auto& commands = commandTable();
  const auto found = std::find_if(commands.begin(), commands.end(),
                                  [id](const CommandInfo& command) { return command.id == id; });
  // Any number not in the table, such as the separator 0, gives nullptr.
  return found == commands.end() ? nullptr : &*found;
}

// The pattern captures the text before the tab, the shortcut, and a trailing "(&X)", so
// "打开...\tCtrl+O(&O)" becomes "打开...(&O)\tCtrl+O". Texts without a tab, such as "另存为(&A)...", do
// not match and come back unchanged.
QString menuTextOf(const CommandInfo& command) {
  // The table's texts carry the access key after the key's name, as
  // "新建\tCtrl+N(&N)"; the menu would show "Ctrl+N(N)" as the shortcut.
  static const QRegularExpression keyAfterTab(u"^([^\t]*)\t(.*)(\\(&.\\))$"_s);
  QString text = command.text;
  return text.replace(keyAfterTab, u"\\1\\3\t\\2"_s);
}

// A prompt without "\n", such as the recent-file entry's, gives all of itself as the status tip.
QString statusTipOf(const CommandInfo& command) { return command.prompt.section(u'\n', 0, 0); }

// Gives an empty string when the prompt has no "\n" part or is empty, which makeAction takes to
// mean no tooltip of its own.
QString toolTipOf(const CommandInfo& command) { return command.prompt.section(u'\n', 1, 1); }

const std::vector<MenuInfo>& mainMenu() {
  static const std::vector<MenuInfo> menu = {
      {u"文件(&F)"_s,
       {kIdFileNew, kIdFileOpen, kIdFileSave, kIdFileSaveAs, 0, kIdFilePrint, kIdFilePrintPreview,
        kIdFilePrintSetup, 0, kIdFileMru1, 0, kIdAppExit}},
      {u"编辑(&E)"_s, {kIdEditUndo, 0, kIdEditCut, kIdEditCopy, kIdEditPaste}},
      {u"制作书籍(&M)"_s, {kIdMakeBook, kIdLinkRexue, kIdLinkQidian, kIdLinkTianying}},
      {u"视图(&V)"_s, {kIdViewToolbar, kIdViewStatusBar}},
      {u"帮助(&H)"_s, {kIdAppAbout, kIdWebsite, kIdHelp}},
  };
  return menu;
}

const std::vector<int>& toolbarButtons() {
  // Every number here must also be in a menu, since the window's toolbar only looks up actions
  // that the menus made.
  static const std::vector<int> buttons = {
      kIdFileNew, kIdFileOpen, kIdFileSave,  0, kIdMakeBook,  0,
      kIdEditCut, kIdEditCopy, kIdEditPaste, 0, kIdFilePrint, kIdAppAbout,
  };
  return buttons;
}

const std::vector<int>& keyOnlyCommands() {
  static const std::vector<int> commands = {kIdNextPane, kIdPrevPane};
  return commands;
}

}  // namespace folio
