#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>
#include <vector>

namespace folio {

// What the window shows of a command: its menu text (with its "&" mnemonic
// and, after "\t", the shortcut it names), its prompt (the status-bar text,
// then after "\n" the tooltip), its keys and its toolbar icon.
struct CommandInfo {
  int id;
  QString text;
  QString prompt;
  QList<QKeySequence> keys;
  QString icon;  // resource path, empty when the command has no toolbar button
};

// The command `id`, or nullptr when there is none. Every recent-file entry
// (57616 to 57619) gives the first one's.
const CommandInfo* findCommand(int id);

// The status-bar part and the tooltip part of a prompt.
// The text as the menu shows it: its access key before the shortcut's
// column, which then holds the shortcut alone ("新建(&N)\tCtrl+N").
QString menuTextOf(const CommandInfo& command);
QString statusTipOf(const CommandInfo& command);
QString toolTipOf(const CommandInfo& command);

// One menu of the menu bar: its title and its commands; 0 is a separator.
struct MenuInfo {
  QString title;
  std::vector<int> items;
};

const std::vector<MenuInfo>& mainMenu();

// The toolbar's buttons in order; 0 is a separator.
const std::vector<int>& toolbarButtons();

// Commands that only have keys and no menu item.
const std::vector<int>& keyOnlyCommands();

}  // namespace folio
