#include "engine/disk/CbzArchive.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>

#include "engine/disk/DisplayPath.h"
#include "engine/disk/StagingName.h"
#include "engine/disk/SystemReason.h"
#include "engine/text/Cp936Codec.h"

namespace folio {
namespace {

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The entry of a page: its file name, without the sub-folder it would have
// gone to.
std::string EntryName(const std::string& pagePath) {
  return Cp936ToUtf8(pagePath.substr(pagePath.find_last_of('/') + 1));
}

// A failing write or rename is the system's, said as a page's would be;
// libzip's own words are English.
std::string LibzipReason(zip_error_t* error) {
  if (zip_error_system_type(error) == ZIP_ET_SYS) return SystemReason(zip_error_code_system(error));
  return zip_error_strerror(error);
}

}  // namespace

std::string BookName(const std::string& bookFolder) {
  std::string_view name = bookFolder;
  while (name.size() > 1 && name.back() == '/') name.remove_suffix(1);
  return std::string(name.substr(name.find_last_of('/') + 1));
}

std::string ComicInfoXml(const std::string& title, std::int32_t pageCount) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
         "<ComicInfo xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "  <Title>" +
         XmlEscaped(Cp936ToUtf8(title)) + "</Title>\n  <PageCount>" + std::to_string(pageCount) +
         "</PageCount>\n  <LanguageISO>zh</LanguageISO>\n</ComicInfo>\n";
}

CbzArchive::CbzArchive(FileSystem& files, const BookSettings& settings)
    : files_(files),
      bookFolder_(settings.bookFolder),
      title_(BookName(settings.bookFolder)),
      path_(settings.bookFolder + "//" + title_ + ".cbz") {
  // Hidden, and named as staged pages are, so that what a killed run left
  // of it goes with them.
  writing_ = StagingNameFor(NativePath(settings.bookFolder), NativePath(path_)).string();
  int code = 0;
  archive_ = zip_open(writing_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive_) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    openError_ = LibzipReason(&error);
    zip_error_fini(&error);
  }
}

CbzArchive::~CbzArchive() { Discard(); }

Error CbzArchive::ArchiveError(const std::string& reason) const {
  return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：" + reason};
}

Status CbzArchive::WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  Result<std::string> staged = files_.StageFile(bookFolder_, path, bytes);
  if (!staged) return staged.GetError();
  return PlaceFile(*staged, path);
}

// In page order, from the run's one placing thread.
Status CbzArchive::PlaceFile(const std::string& staged, const std::string& path) {
  if (!archive_) {
    files_.DropFile(staged);
    return ArchiveError(openError_);
  }
  zip_source_t* page = zip_source_file(archive_, staged.c_str(), 0, -1);
  if (!page) {
    files_.DropFile(staged);
    return ArchiveError(LibzipReason(zip_get_error(archive_)));
  }
  const zip_int64_t entry = zip_file_add(archive_, EntryName(path).c_str(), page, ZIP_FL_ENC_UTF_8);
  if (entry < 0) {
    zip_source_free(page);
    files_.DropFile(staged);
    return ArchiveError(LibzipReason(zip_get_error(archive_)));
  }
  placed_.push_back(staged);
  if (zip_set_file_compression(archive_, zip_uint64_t(entry), ZIP_CM_STORE, 0) != 0) {
    return ArchiveError(LibzipReason(zip_get_error(archive_)));
  }
  return Ok();
}

Status CbzArchive::Finish(std::int32_t pageCount) {
  if (!archive_) return ArchiveError(openError_);
  comicInfo_ = ComicInfoXml(title_, pageCount);
  zip_source_t* info = zip_source_buffer(archive_, comicInfo_.data(), comicInfo_.size(), 0);
  const zip_int64_t entry = info ? zip_file_add(archive_, "ComicInfo.xml", info, 0) : -1;
  if (entry < 0) {
    if (info) zip_source_free(info);
    const Error failed = ArchiveError(LibzipReason(zip_get_error(archive_)));
    Discard();
    return failed;
  }
  if (zip_close(archive_) != 0) {
    const Error failed = ArchiveError(LibzipReason(zip_get_error(archive_)));
    Discard();
    return failed;
  }
  archive_ = nullptr;
  DropPlacedPages();
  // The archive takes its name only now that it is whole.
  if (std::rename(writing_.c_str(), NativePath(path_).c_str()) != 0) {
    const Error failed = ArchiveError(SystemReason(errno));
    std::remove(writing_.c_str());
    return failed;
  }
  return Ok();
}

void CbzArchive::Discard() {
  if (archive_) {
    zip_discard(archive_);
    archive_ = nullptr;
  }
  DropPlacedPages();
  std::remove(writing_.c_str());
}

void CbzArchive::DropPlacedPages() {
  for (const std::string& staged : placed_) files_.DropFile(staged);
  placed_.clear();
}

}  // namespace folio
