#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/disk/FolderLock.h"
#include "engine/disk/StreamedFile.h"
#include "engine/settings/Result.h"

namespace folio {

// A page file found in a book folder.
struct PageOnDisk {
  std::int32_t page = 0;
  std::string path;            // as PageFilePath composes it, with its "//" joins
  std::int32_t subfolder = 0;  // the page sub-folder it is in; 0: the book folder itself
};

// Every change the engine makes on disk goes through here: tests stand in a
// disk that fills up or a folder that refuses to be made. Paths are UTF-8,
// as the file names are.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Makes one folder; its parent must exist. A folder already there is fine.
  virtual Status CreateFolder(const std::string& path) = 0;

  // Whether `path` is a folder now, or a link to one. Called from any of the
  // run's threads at once.
  virtual bool FolderExists(const std::string& path) const = 0;

  // Puts `bytes` at `path`, replacing a file already there. Either all bytes
  // arrive or the old state stays: no partial file is left under `path`.
  virtual Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) = 0;

  // WriteFile in two steps, for a run that makes its files on several
  // threads but lets them appear one by one in order. StageFile may run on
  // any thread: it puts the bytes under a hidden name of its own in
  // `stagingFolder` (which must exist; `path`'s folder may not yet) and gives
  // that name back. PlaceFile then gives them their name `path`, replacing a
  // file already there, and DropFile discards them; after either the staged
  // name is gone. Placing renames, which cannot cross from one file system to
  // another: staged in a folder on another file system than `path`'s, the
  // file is not placed (and is gone). Messages name `path`.
  virtual Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                        std::span<const std::uint8_t> bytes) = 0;
  virtual Status PlaceFile(const std::string& staged, const std::string& path) = 0;
  virtual void DropFile(const std::string& staged) = 0;

  // A file to write as a stream, for a one-file book that is too large to
  // hold: it waits under a hidden staged name beside `path` (whose folder
  // must exist) until StreamedFile::Place gives it its name. Messages name
  // `path` as the book file.
  virtual Result<std::unique_ptr<StreamedFile>> BeginStreamedFile(const std::string& path) = 0;

  // Puts everything written into the file system that holds `folder` on
  // the disk itself: the run's pages, the names it gave and removed. Once,
  // at the end of a run, rather than once for each page.
  virtual Status SyncFolder(const std::string& folder) = 0;

  // Takes the book folder `folder` for one run until the lock goes: while
  // it is held, a run into the same folder, from this program or another, is
  // refused in words naming the folder. Two runs at once would splice their
  // pages into one book. A file system that keeps no locks gives a lock not
  // held, and the run goes on unguarded, as runs always did there.
  virtual Result<FolderLock> LockFolder(const std::string& folder) = 0;

  // Removes the files that runs which can no longer place them (killed
  // before they could drop them) left staged in the book folder `folder`
  // and its page sub-folders; nothing else. For the run that holds the
  // folder's lock, before it stages anything.
  virtual void RemoveLeftovers(const std::string& folder) = 0;

  // The files bearing page names of `imageFormat` (see PageNumberOfName) in
  // the book folder `folder` and its page sub-folders ("1", "2", ...), with
  // the paths PageFilePath composes for them. Only plain files in real
  // folders: a link, whatever its name, is neither listed nor followed, as
  // what it points to is not the book's.
  virtual std::vector<PageOnDisk> FindPages(const std::string& folder,
                                            const std::string& imageFormat) const = 0;

  // Whether RemoveFile(path) would be let through now: the file is there
  // and its folder lets this process take files out of it. Asked of every
  // file before any goes, so that a removal is all or nothing.
  virtual Status CheckRemovable(const std::string& path) const = 0;

  // Removes the file at `path` (never a link's target).
  virtual Status RemoveFile(const std::string& path) = 0;

  // Removes the folder at `path` if nothing is left in it; a folder still
  // holding something stays, and that is no failure.
  virtual Status RemoveFolderIfEmpty(const std::string& path) = 0;
};

// The machine's own file system.
FileSystem& LocalFileSystem();

// The file name the operating system receives for an engine path.
std::filesystem::path NativePath(std::string_view path);

}  // namespace folio
