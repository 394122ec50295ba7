#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/disk/OneFileBook.h"
#include "engine/disk/StreamedFile.h"
#include "engine/settings/BookSettings.h"

struct archive;
struct archive_entry;

namespace folio {

// The book as one comic-book archive, BOOKDIR/<book name>.cbz (see
// BookFilePath): placing a page appends it to the archive under its bare
// file name, stored as it is (the images are compressed already).
//
// The archive is a ZIP written as a stream: sizes and checksums follow each
// entry, and ZIP64 records come in where the book outgrows the plain ZIP's
// 4 GiB.
class CbzArchive : public OneFileBook {
 public:
  CbzArchive(FileSystem& files, const BookSettings& settings);
  CbzArchive(const CbzArchive&) = delete;
  CbzArchive& operator=(const CbzArchive&) = delete;
  ~CbzArchive() override;

  const std::string& Path() const override { return path_; }
  const std::optional<Error>& BeginFailure() const override { return beginFailure_; }

  // Ends the archive with ComicInfo.xml (title, author, pageCount,
  // language, the chapters as bookmarks) and its table of contents.
  Status Close(std::int32_t pageCount, const std::vector<Chapter>& chapters, bool flush) override;
  Status Place() override;
  void Discard() override;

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
  std::string author_;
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
