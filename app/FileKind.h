#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

namespace folio {

// What a name in the file system stands for, as far as a document cares: a
// file whose bytes can be read and replaced, a pipe whose bytes can be read
// once, or something that holds no document at all.
enum class FileKind { kRegular, kFolder, kPipe, kCharacterDevice, kBlockDevice, kSocket, kOther };

FileKind kindOfMode(mode_t mode);

// The kind of what `path` names, after its symbolic links; nothing when it
// cannot be looked at (missing, or a folder on the way is closed), which
// opening it then tells in its own words.
std::optional<FileKind> kindOfPath(const QString& path);

// The kind in the user's words, for messages: "管道", "字符设备", …
QString kindName(FileKind kind);

}  // namespace folio
