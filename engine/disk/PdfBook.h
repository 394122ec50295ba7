#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/disk/OneFileBook.h"
#include "engine/disk/PdfImage.h"
#include "engine/disk/PdfObjectWriter.h"
#include "engine/disk/StreamedFile.h"
#include "engine/image/ImageFormat.h"
#include "engine/settings/BookSettings.h"

namespace folio {

// Pages of a PDF at 96 dots an inch: a desktop viewer's 100 % shows a point
// as 96/72 screen pixels, so there a page is drawn pixel for pixel, as the
// picture files are in a picture viewer. E-readers and phones fit the page
// to their screen, where only its shape counts, which any resolution keeps.
inline constexpr double kPdfDotsPerInch = 96;

// The book as one PDF, BOOKDIR/<book name>.pdf (see BookFilePath): a page
// to each picture, the page the picture's size at kPdfDotsPerInch, the
// picture filling it. Each page is turned into a PDF image on the thread
// that staged it and written out when placed: an image, and the page that
// shows it, all pages of a size sharing one content stream. Pages hang from
// the page tree in nodes of a few hundred, each node written once its pages
// are, so a reader never loads one list of every page. The document
// information carries the book's name as its title, and its author.
class PdfBook : public OneFileBook {
 public:
  PdfBook(FileSystem& files, const BookSettings& settings);
  PdfBook(const PdfBook&) = delete;
  PdfBook& operator=(const PdfBook&) = delete;
  ~PdfBook() override;

  const std::string& Path() const override { return path_; }
  const std::optional<Error>& BeginFailure() const override { return beginFailure_; }
  // Ends the book with the page tree, the outline of its chapters, the
  // document information and the catalog.
  Status Close(std::int32_t pageCount, const std::vector<Chapter>& chapters, bool flush) override;
  Status Place() override;
  void Discard() override;

  Status WriteFile(const std::string& path, std::span<const std::uint8_t> bytes) override;
  // Reads the page's picture into a PDF image (JPEG as it is, others
  // losslessly); a picture that cannot be read is the page's failure.
  Result<std::string> StageFile(const std::string& stagingFolder, const std::string& path,
                                std::span<const std::uint8_t> bytes) override;
  // In page order, from one thread at a time. Once the book has failed,
  // pages are let go unwritten: the failure is the book's, told by Close.
  Status PlaceFile(const std::string& staged, const std::string& path) override;
  void DropFile(const std::string& staged) override;

 private:
  bool Send(std::span<const std::uint8_t> bytes);
  void AddPage(const PdfImage& image);
  std::uint32_t ContentFor(std::int32_t width, std::int32_t height);
  void EndPageNode();
  Error WriteError() const;
  std::string DocumentInfo() const;
  bool WriteOutline(std::uint32_t outline, const std::vector<Chapter>& chapters);
  void Fail(Error error);

  std::string title_;
  std::string author_;
  std::string path_;
  std::optional<ImageFormat> format_;
  bool rightToLeft_;  // a vertical book's pages
  std::unique_ptr<StreamedFile> file_;
  PdfObjectWriter pdf_;
  std::uint32_t catalog_ = 0;
  std::uint32_t pageRoot_ = 0;
  std::uint32_t info_ = 0;
  std::vector<std::uint32_t> pageNodes_;  // every node, in order
  // Every page, for the outline to lead to: 4 bytes a page.
  std::vector<std::uint32_t> pages_;
  std::vector<std::uint32_t> nodePages_;  // the pages of the node being filled
  std::map<std::pair<std::int32_t, std::int32_t>, std::uint32_t> contents_;  // by page size
  std::optional<Error> beginFailure_;
  std::optional<Error> failure_;       // the first, which ends the book
  std::optional<Error> writeFailure_;  // why the disk took no more, in the seam's words
  std::mutex waitingMutex_;            // pages are staged from every thread
  std::map<std::string, PdfImage> waiting_;
  unsigned stagedCount_ = 0;
};

}  // namespace folio
