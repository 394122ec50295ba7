#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace folio {

// The open and save dialogs for document files, with the filters "Folio
// Files (*.fol)" and "All Files (*.*)". An empty result means the user
// cancelled. Tests give the answer through a hook, which is told the name a
// save proposes (empty for an open).

QString chooseFileToOpen(QWidget* parent);

// `proposedName` is offered as the file's name. A chosen name without an
// extension gets ".fol".
QString chooseFileToSave(QWidget* parent, const QString& proposedName);

enum class FileDialogKind { kOpen, kSave };
using FileDialogHook = std::function<QString(FileDialogKind kind, const QString& proposedName)>;
void setFileDialogHookForTests(FileDialogHook hook);

}  // namespace folio
