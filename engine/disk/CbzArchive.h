#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/disk/ForwardingFileSystem.h"
#include "engine/disk/StreamedFile.h"
#include "engine/settings/BookSettings.h"

struct archive;
struct archive_entry;

namespace folio {

// The book as one comic-book archive, BOOKDIR/<book name>.cbz (see
// BookFilePath), in place of page files. Pages staged by the run's threads
// wait here in memory; placing a page appends it to the archive under its
// bare file name, stored as it is (the images are compressed already), so
// the archive is written once, from start to end, as the pages come in
// order, and memory holds only the pages in flight. Everything else goes
// to `files`, through which the archive is written too.
//
// The archive is a ZIP written as a stream: sizes and checksums follow each
// entry, and ZIP64 records come in where the book outgrows the plain ZIP's
// 4 GiB. It waits under a hidden staged name and takes its own only once
// closed and placed: a run that is stopped or fails leaves no
// finished-looking archive.
class CbzArchive : public ForwardingFileSystem {
 public:
  CbzArchive(FileSystem& files, const BookSettings& settings);
  CbzArchive(const CbzArchive&) = delete;
  CbzArchive& operator=(const CbzArchive&) = delete;
  ~CbzArchive() override;

  // The archive's path.
  const std::string& Path() const { return path_; }

  // Why the archive could not even be begun (its hidden file refused), if
  // so: no page would reach it.
  const std::optional<Error>& BeginFailure() const { return beginFailure_; }

  // Ends the archive with ComicInfo.xml (title, pageCount, language) and
  // its table of contents, and when asked puts it on the disk itself. The
  // first failure since the archive was begun, if any, naming the archive
  // and the reason; the archive is then good only to be discarded.
  Status Close(std::int32_t pageCount, bool flush);

  // Gives the closed archive its own name.
  Status Place();

  // Gives the archive up: no file is left of it.
  void Discard();

  // There are no sub-folders in the archive.
  Status CreateFolder(const std::string&) override { return Ok(); }
  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override;
  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override;
  // In page order, from one thread at a time. Once the archive has failed,
  // pages are let go unwritten: the failure is the archive's, told by
  // Close, not each page's.
  Status PlaceFile(const std::string& staged, const std::string& path) override;
  void DropFile(const std::string& staged) override;

 private:
  bool Send(std::span<const std::uint8_t> bytes);
  Status AddEntry(const std::string& name, std::span<const std::uint8_t> bytes);
  void Fail(Error error);
  Error ArchiveError() const;

  std::string title_;
  std::string path_;
  bool rightToLeft_;  // a vertical book's pages
  std::unique_ptr<StreamedFile> file_;
  archive* writer_ = nullptr;
  archive_entry* entry_ = nullptr;
  std::optional<Error> beginFailure_;
  std::optional<Error> failure_;       // the first, which ends the archive
  std::optional<Error> writeFailure_;  // why the disk took no more, in the seam's words
  std::mutex waitingMutex_;            // pages are staged from every thread
  std::map<std::string, std::vector<std::uint8_t>> waiting_;
  unsigned stagedCount_ = 0;
  bool closed_ = false;
  bool discarding_ = false;  // what libarchive still writes goes nowhere
};

}  // namespace folio
