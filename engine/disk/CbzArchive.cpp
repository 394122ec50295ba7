#include "engine/disk/CbzArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include <ctime>
#include <utility>

#include "engine/disk/BookFileName.h"
#include "engine/disk/ComicInfo.h"
#include "engine/disk/DisplayPath.h"

namespace folio {
namespace {

// Whole blocks reach the disk, not each header and page on its own, and
// the last one is not padded out (ZIP readers take nothing after the end).
constexpr int kBlockBytes = 1 << 20;

// Every entry is a plain file that anyone may read, as the page files a
// folder book holds are.
constexpr mode_t kEntryMode = 0644;

// The entry of a page: its file name, without the sub-folder it would have
// gone to.
std::string EntryName(const std::string& pagePath) {
  return pagePath.substr(pagePath.find_last_of('/') + 1);
}

}  // namespace

CbzArchive::CbzArchive(FileSystem& files, const BookSettings& settings)
    : OneFileBook(files),
      title_(BookName(settings.bookFolder)),
      author_(settings.author),
      path_(BookFilePath(settings)),
      rightToLeft_(settings.vertical) {
  Result<std::unique_ptr<StreamedFile>> file = files.BeginStreamedFile(path_);
  if (!file) {
    beginFailure_ = failure_ = file.GetError();
    return;
  }
  file_ = std::move(file.Value());
  writer_ = archive_write_new();
  entry_ = archive_entry_new();
  if (!writer_ || !entry_) {
    failure_ = Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：内存不足"};
    return;
  }
  const auto writeOut = [](archive*, void* self, const void* bytes, std::size_t size) {
    const bool sent = static_cast<CbzArchive*>(self)->Send(
        std::span(static_cast<const std::uint8_t*>(bytes), size));
    return sent ? la_ssize_t(size) : la_ssize_t(-1);
  };
  if (archive_write_set_format_zip(writer_) != ARCHIVE_OK ||
      archive_write_set_options(writer_, "zip:compression=store,zip:hdrcharset=UTF-8") !=
          ARCHIVE_OK ||
      archive_write_set_bytes_per_block(writer_, kBlockBytes) != ARCHIVE_OK ||
      archive_write_set_bytes_in_last_block(writer_, 1) != ARCHIVE_OK ||
      archive_write_open2(writer_, this, nullptr, writeOut, nullptr, nullptr) != ARCHIVE_OK) {
    Fail(ArchiveError());
  }
}

CbzArchive::~CbzArchive() { Discard(); }

bool CbzArchive::Send(std::span<const std::uint8_t> bytes) {
  if (discarding_) return true;
  const Status appended = file_->Append(bytes);
  if (appended) return true;
  writeFailure_ = appended.GetError();
  return false;
}

// The disk's own words when it refused the bytes; libarchive's (English,
// and rare: memory) otherwise.
Error CbzArchive::ArchiveError() const {
  if (writeFailure_) return *writeFailure_;
  const char* reason = writer_ ? archive_error_string(writer_) : nullptr;
  return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：" + (reason ? reason : "未知错误")};
}

void CbzArchive::Fail(Error error) {
  if (!failure_) failure_ = std::move(error);
}

Status CbzArchive::AddEntry(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (failure_) return *failure_;
  archive_entry_clear(entry_);
  archive_entry_set_pathname_utf8(entry_, name.c_str());
  archive_entry_set_filetype(entry_, AE_IFREG);
  archive_entry_set_perm(entry_, kEntryMode);
  archive_entry_set_size(entry_, la_int64_t(bytes.size()));
  archive_entry_set_mtime(entry_, std::time(nullptr), 0);
  if (archive_write_header(writer_, entry_) != ARCHIVE_OK ||
      archive_write_data(writer_, bytes.data(), bytes.size()) != la_ssize_t(bytes.size()) ||
      archive_write_finish_entry(writer_) != ARCHIVE_OK) {
    Fail(ArchiveError());
    return *failure_;
  }
  return Ok();
}

Status CbzArchive::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  (void)AddEntry(EntryName(path), bytes);
  return Ok();
}

// Held in memory until its turn: the run has only so many pages in flight.
Result<std::string> CbzArchive::StageFile(const std::string&, const std::string&,
                                          std::span<const std::uint8_t> bytes) {
  const std::lock_guard lock(waitingMutex_);
  std::string name = std::to_string(++stagedCount_);
  waiting_.emplace(name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  return name;
}

Status CbzArchive::PlaceFile(const std::string& staged, const std::string& path) {
  std::vector<std::uint8_t> page;
  {
    const std::lock_guard lock(waitingMutex_);
    auto waiting = waiting_.extract(staged);
    if (waiting.empty()) return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：页面丢失"};
    page = std::move(waiting.mapped());
  }
  (void)AddEntry(EntryName(path), page);
  return Ok();
}

void CbzArchive::DropFile(const std::string& staged) {
  const std::lock_guard lock(waitingMutex_);
  waiting_.erase(staged);
}

Status CbzArchive::Close(std::int32_t pageCount, const std::vector<Chapter>& chapters, bool flush) {
  std::vector<ComicBookmark> bookmarks;
  for (const Chapter& chapter : chapters) bookmarks.push_back({chapter.page - 1, chapter.title});
  const std::string info =
      ComicInfoXml({title_, author_, pageCount, std::move(bookmarks), rightToLeft_});
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(info.data());
  if (const Status added = AddEntry("ComicInfo.xml", std::span(bytes, info.size())); !added) {
    return added;
  }
  closed_ = true;
  if (archive_write_close(writer_) != ARCHIVE_OK) {
    Fail(ArchiveError());
    return *failure_;
  }
  if (flush) {
    if (const Status flushed = file_->Flush(); !flushed) {
      Fail(flushed.GetError());
      return *failure_;
    }
  }
  return Ok();
}

Status CbzArchive::Place() {
  if (failure_) return *failure_;
  const Status placed = file_->Place();
  if (!placed) Fail(placed.GetError());
  file_.reset();
  return placed;
}

// Dropping the staged file removes it. libarchive is closed all the same,
// its end thrown away, since only a close releases its output buffers
// (archive_write_fail would leave them behind).
void CbzArchive::Discard() {
  if (writer_) {
    if (!closed_) {
      discarding_ = true;
      (void)archive_write_close(writer_);
    }
    archive_write_free(writer_);
    writer_ = nullptr;
  }
  if (entry_) {
    archive_entry_free(entry_);
    entry_ = nullptr;
  }
  file_.reset();
  const std::lock_guard lock(waitingMutex_);
  waiting_.clear();
}

}  // namespace folio
