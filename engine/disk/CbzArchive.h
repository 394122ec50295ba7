#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "engine/settings/BookSettings.h"

struct zip;

namespace folio {

// The book as one comic-book archive, BOOKDIR/<book name>.cbz, in place of
// page files: the run stages its pages as always, and placing a page adds
// it to the archive under its bare file name, stored as it is (the images
// are compressed already). Everything else goes to `files`.
//
// libzip writes the archive only when it is closed; until then each entry
// reads its page from the staged file, so memory does not grow with the
// book. The archive is written under a hidden name and takes its own only
// once closed: a run that is stopped or fails leaves no finished-looking
// archive, and whatever is dropped takes its staged pages with it.
class CbzArchive : public FileSystem {
 public:
  CbzArchive(FileSystem& files, const BookSettings& settings);
  CbzArchive(const CbzArchive&) = delete;
  CbzArchive& operator=(const CbzArchive&) = delete;
  ~CbzArchive() override;

  // The archive's path (code page 936).
  const std::string& Path() const { return path_; }

  // Adds ComicInfo.xml (title, pageCount, language) and closes the archive
  // under its own name. The message names the archive and the reason.
  Status Finish(std::int32_t pageCount);

  // Gives the archive up: no file is left of it.
  void Discard();

  // There are no sub-folders in the archive.
  Status CreateFolder(const std::string&) override { return Ok(); }
  bool FolderExists(const std::string& path) const override { return files_.FolderExists(path); }
  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override;
  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override {
    return files_.StageFile(stagingFolder, path, bytes);
  }
  Status PlaceFile(const std::string& staged, const std::string& path) override;
  void DropFile(const std::string& staged) override { files_.DropFile(staged); }
  Result<FolderLock> LockFolder(const std::string& folder) override {
    return files_.LockFolder(folder);
  }
  void RemoveLeftovers(const std::string& folder) override { files_.RemoveLeftovers(folder); }
  std::vector<PageOnDisk> FindPages(const std::string& folder,
                                    const std::string& imageFormat) const override {
    return files_.FindPages(folder, imageFormat);
  }
  Status CheckRemovable(const std::string& path) const override {
    return files_.CheckRemovable(path);
  }
  Status RemoveFile(const std::string& path) override { return files_.RemoveFile(path); }
  Status RemoveFolderIfEmpty(const std::string& path) override {
    return files_.RemoveFolderIfEmpty(path);
  }

 private:
  Error ArchiveError(const std::string& reason) const;
  void DropPlacedPages();

  FileSystem& files_;
  std::string bookFolder_;  // code page 936
  std::string title_;       // code page 936
  std::string path_;        // code page 936
  std::string writing_;     // the hidden name it is written under (native)
  zip* archive_ = nullptr;
  std::string openError_;            // why the archive could not be begun (UTF-8)
  std::vector<std::string> placed_;  // staged pages the archive reads at its close
  std::string comicInfo_;            // kept until the close, which reads it
};

// ComicInfo.xml for a book: its title (code page 936), page count and
// language.
std::string ComicInfoXml(const std::string& title, std::int32_t pageCount);

// The book's name: the last part of its folder.
std::string BookName(const std::string& bookFolder);

}  // namespace folio
