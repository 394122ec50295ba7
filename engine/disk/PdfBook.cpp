/*
 * Writes a book as one PDF, streamed straight into a file as its pages arrive. StageFile turns
 * each picture into a PdfImage on the calling thread and parks it under a counter name. PlaceFile
 * takes it back, and AddPage writes its image, its page and a shared content stream through
 * PdfObjectWriter, whose sink is Send appending to the streamed file. Pages gather into page tree
 * nodes, each written once it fills; Close writes the last node, the root, the outline, the
 * document information and the catalog, and Place or Discard then settles the file. The first
 * failure is kept, and later steps report it instead of writing.
 */
#include "engine/disk/PdfBook.h"

#include <algorithm>
#include <utility>

#include "engine/disk/BookFileName.h"
#include "engine/disk/DisplayPath.h"
#include "engine/encoding/Utf16.h"
#include "engine/encoding/Utf8.h"

namespace folio {
namespace {

// A page tree node's pages: readers find a page through a few hundred
// references at each level instead of reading one list of them all.
constexpr std::size_t kPagesPerNode = 256;

// At 96 dots an inch a pixel is 0.75 points, so a picture 1000 pixels wide makes a page 750 points
// wide.
constexpr double kPointsPerPixel = 72 / kPdfDotsPerInch;

std::string Reference(std::uint32_t number) { return std::to_string(number) + " 0 R"; }

// Builds a PDF array of references: {4, 7} gives "[4 0 R 7 0 R]", the last space overwritten by
// the closing bracket.
std::string References(const std::vector<std::uint32_t>& numbers) {
  std::string list = "[";
  for (const std::uint32_t number : numbers) list += Reference(number) + " ";
  list.back() = ']';
  return list;
}

// A byte that is no UTF-8 is left out: the author comes checked, and a
// text string must hold characters.
std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  for (std::size_t pos = 0; pos < text.size();) {
    if (const std::optional<char32_t> c = ReadUtf8(text, pos)) {
      AppendUtf16(out, *c);
    } else {
      // Stepping one byte by hand keeps the loop moving when no character starts at pos.
      ++pos;
    }
  }
  return out;
}

// The part after the last slash: "out/000012.png" gives "000012.png". A path without a slash comes
// back whole, because npos plus one wraps to zero.
std::string PageName(const std::string& pagePath) {
  return pagePath.substr(pagePath.find_last_of('/') + 1);
}

}  // namespace

// file_ is declared before pdf_, so it is built first, and pdf_'s constructor only buffers the
// short header, so the sink is not called here. The three numbers reserved here come out as 1, 2
// and 3 and are written only at Close.
PdfBook::PdfBook(FileSystem& files, const BookSettings& settings)
    : OneFileBook(files),
      title_(BookName(settings.bookFolder)),
      author_(settings.author),
      path_(BookFilePath(settings)),
      format_(FindImageFormat(settings.imageFormat)),
      rightToLeft_(settings.vertical),
      pdf_([this](std::span<const std::uint8_t> bytes) { return Send(bytes); }) {
  Result<std::unique_ptr<StreamedFile>> file = files.BeginStreamedFile(path_);
  if (!file) {
    // The error is both the begin failure and the book's failure, so Close and Place return it
    // without touching the file that was never opened.
    beginFailure_ = failure_ = file.GetError();
    return;
  }
  file_ = std::move(file.Value());
  catalog_ = pdf_.NewObject();
  pageRoot_ = pdf_.NewObject();
  info_ = pdf_.NewObject();
}

PdfBook::~PdfBook() { Discard(); }

// The writer's sink. It keeps the file's own error so that WriteError can give it instead of a
// generic message.
bool PdfBook::Send(std::span<const std::uint8_t> bytes) {
  if (!file_) return false;
  const Status appended = file_->Append(bytes);
  if (appended) return true;
  writeFailure_ = appended.GetError();
  return false;
}

// Picks the most telling reason: the disk's error first, then a file grown past what the ten-digit
// cross-reference table can address, otherwise a plain message naming the path.
Error PdfBook::WriteError() const {
  if (writeFailure_) return *writeFailure_;
  if (pdf_.TooLarge()) {
    return Error{
        "无法写入书籍文件“" + DisplayPath(path_) +
        "”：PDF 文件超过了 9999999999 字节，它的目录记不下。请分成几本书，或用较小的图片格式。"};
  }
  return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”"};
}

void PdfBook::Fail(Error error) {
  // Later failures leave the first in place, so Close reports the first.
  if (!failure_) failure_ = std::move(error);
}

// Nothing but pages is written into a PDF book.
Status PdfBook::WriteFile(const std::string&, std::span<const std::uint8_t>) { return Ok(); }

Result<std::string> PdfBook::StageFile(const std::string&, const std::string& path,
                                       std::span<const std::uint8_t> bytes) {
  if (!format_) return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：图片格式不明"};
  // The conversion runs before the lock is taken, so several threads convert pictures at once and
  // only the map insert is serialised.
  Result<PdfImage> image = PdfImageOf(bytes, *format_);
  if (!image) {
    return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：图片“" + PageName(path) +
                 "”读不出来（" + image.GetError().message + "）"};
  }
  const std::lock_guard lock(waitingMutex_);
  // Names run "1", "2", "3" from one counter under the lock, so no two stagings share a key.
  std::string name = std::to_string(++stagedCount_);
  waiting_.emplace(name, std::move(image.Value()));
  return name;
}

Status PdfBook::PlaceFile(const std::string& staged, const std::string&) {
  PdfImage image;
  {
    const std::lock_guard lock(waitingMutex_);
    // The image is moved out under the lock and written after the lock is released, so staging
    // threads never wait on disk writes.
    auto waiting = waiting_.extract(staged);
    if (waiting.empty()) return Error{"无法写入书籍文件“" + DisplayPath(path_) + "”：页面丢失"};
    image = std::move(waiting.mapped());
  }
  if (!failure_) AddPage(image);
  return Ok();
}

// Erasing a name that was already placed or dropped does nothing.
void PdfBook::DropFile(const std::string& staged) {
  const std::lock_guard lock(waitingMutex_);
  waiting_.erase(staged);
}

// The one content stream that draws a picture over a whole page of this
// size: the image's unit square scaled to the page.
std::uint32_t PdfBook::ContentFor(std::int32_t width, std::int32_t height) {
  // Three 1000 by 1500 pixel pages share one stream, "q 750 0 0 1125 0 0 cm /P Do Q". It saves the
  // graphics state, scales the unit square to the page, paints the image named /P and restores the
  // state.
  const auto known = contents_.find({width, height});
  if (known != contents_.end()) return known->second;
  const std::uint32_t content = pdf_.NewObject();
  const std::string draw = "q " + PdfNumber(width * kPointsPerPixel) + " 0 0 " +
                           PdfNumber(height * kPointsPerPixel) + " 0 0 cm /P Do Q";
  if (!pdf_.WriteStream(
          content, "",
          std::span(reinterpret_cast<const std::uint8_t*>(draw.data()), draw.size()))) {
    Fail(WriteError());
  }
  contents_.emplace(std::pair{width, height}, content);
  return content;
}

void PdfBook::AddPage(const PdfImage& image) {
  // A node is started when none is being filled. Its number is reserved now so that the page can
  // name it as /Parent, before EndPageNode writes the node itself.
  if (nodePages_.empty()) pageNodes_.push_back(pdf_.NewObject());
  const std::uint32_t picture = pdf_.NewObject();
  std::string entries = "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) +
                        " /Height " + std::to_string(image.height) + " /ColorSpace " +
                        image.colorSpace + " /BitsPerComponent " +
                        std::to_string(image.bitsPerComponent) + " /Filter " + image.filter;
  if (!image.decodeParms.empty()) entries += " /DecodeParms " + image.decodeParms;
  // ContentFor may write its stream here, between reserving the picture's number and writing it.
  // Order in the file does not matter, because the writer records each object's offset.
  const std::uint32_t content = ContentFor(image.width, image.height);
  const std::uint32_t page = pdf_.NewObject();
  const bool written =
      pdf_.WriteStream(picture, entries, image.samples) &&
      pdf_.Write(page, "<< /Type /Page /Parent " + Reference(pageNodes_.back()) +
                           " /MediaBox [0 0 " + PdfNumber(image.width * kPointsPerPixel) + " " +
                           PdfNumber(image.height * kPointsPerPixel) +
                           "] /Resources << /XObject << /P " + Reference(picture) +
                           " >> >> /Contents " + Reference(content) + " >>");
  // A page whose write fails is not recorded, and the kept failure keeps PlaceFile from adding any
  // later page.
  if (!written) return Fail(WriteError());
  nodePages_.push_back(page);
  pages_.push_back(page);
  // With 256 pages a node, the 257th page finds nodePages_ empty and reserves a new node.
  if (nodePages_.size() == kPagesPerNode) EndPageNode();
}

void PdfBook::EndPageNode() {
  // The list is empty when no page was placed or the page count is a whole number of nodes; then
  // no node is waiting to be written.
  if (nodePages_.empty()) return;
  if (!pdf_.Write(pageNodes_.back(), "<< /Type /Pages /Parent " + Reference(pageRoot_) + " /Kids " +
                                         References(nodePages_) + " /Count " +
                                         std::to_string(nodePages_.size()) + " >>")) {
    Fail(WriteError());
  }
  nodePages_.clear();
}

std::string PdfBook::DocumentInfo() const {
  // The title is the book folder's name. Both strings go out as UTF-16, so any character in them
  // passes.
  std::string info = "<< /Title " + PdfTextString(Utf8ToUtf16(title_));
  if (!author_.empty()) info += " /Author " + PdfTextString(Utf8ToUtf16(author_));
  return info + " /Producer " + PdfTextString(u"Folio生成器") + " >>";
}

// The outline's items in the text's order, each leading to the top of its
// chapter's page; a reader lists them as the book's chapters.
bool PdfBook::WriteOutline(std::uint32_t outline, const std::vector<Chapter>& chapters) {
  std::vector<std::uint32_t> items;
  // All item numbers are reserved first, so each item can name the next item before that item is
  // written.
  for (std::size_t i = 0; i < chapters.size(); ++i) items.push_back(pdf_.NewObject());
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    // Chapter pages count from 1 and are clamped into the book. With 300 pages, page 0 leads to
    // the first page and page 500 to the 300th.
    const auto page = std::size_t(std::max(chapters[i].page, 1) - 1);
    std::string item = "<< /Title " + PdfTextString(Utf8ToUtf16(chapters[i].title)) + " /Parent " +
                       Reference(outline) + " /Dest [" +
                       Reference(pages_.at(std::min(page, pages_.size() - 1))) + " /Fit]";
    if (i > 0) item += " /Prev " + Reference(items[i - 1]);
    if (i + 1 < items.size()) item += " /Next " + Reference(items[i + 1]);
    if (!pdf_.Write(items[i], item + " >>")) return false;
  }
  // The outline root names the first and last items and counts them all.
  return pdf_.Write(outline, "<< /Type /Outlines /First " + Reference(items.front()) + " /Last " +
                                 Reference(items.back()) + " /Count " +
                                 std::to_string(items.size()) + " >>");
}

// The page tree counts the pages the book holds, which are the run's.
Status PdfBook::Close(std::int32_t, const std::vector<Chapter>& chapters, bool flush) {
  if (failure_) return *failure_;
  // Writes the last, partly filled node before the root lists the nodes.
  EndPageNode();
  // The outline is written only when there are chapters and pages; otherwise the number 0 is never
  // used.
  const bool outlined = !chapters.empty() && !pages_.empty();
  const std::uint32_t outline = outlined ? pdf_.NewObject() : 0;
  std::string catalog = "<< /Type /Catalog /Pages " + Reference(pageRoot_);
  if (outlined) catalog += " /Outlines " + Reference(outline) + " /PageMode /UseOutlines";
  // A vertical book's pages follow each other from right to left.
  if (rightToLeft_) catalog += " /ViewerPreferences << /Direction /R2L >>";
  const std::string kids = pageNodes_.empty() ? "[]" : References(pageNodes_);
  // failure_ is checked again because EndPageNode may have just failed. The chain stops at the
  // first failing write, and Finish comes last because it writes the cross-reference table after
  // every object.
  const bool written = !failure_ &&
                       pdf_.Write(pageRoot_, "<< /Type /Pages /Kids " + kids + " /Count " +
                                                 std::to_string(pages_.size()) + " >>") &&
                       pdf_.Write(info_, DocumentInfo()) &&
                       (!outlined || WriteOutline(outline, chapters)) &&
                       pdf_.Write(catalog_, catalog + " >>") && pdf_.Finish(catalog_, info_);
  if (!written) Fail(WriteError());
  if (failure_) return *failure_;
  // Flushing is done only when the caller asks for it.
  if (flush) {
    if (const Status flushed = file_->Flush(); !flushed) {
      Fail(flushed.GetError());
      return *failure_;
    }
  }
  return Ok();
}

Status PdfBook::Place() {
  if (failure_) return *failure_;
  // file_ is released whether or not placing worked, so a later Discard finds nothing to drop.
  // Placing's own status is returned.
  const Status placed = file_->Place();
  if (!placed) Fail(placed.GetError());
  file_.reset();
  return placed;
}

// Dropping the staged file removes it.
void PdfBook::Discard() {
  // Also runs from the destructor; after Place, file_ is already empty.
  file_.reset();
  const std::lock_guard lock(waitingMutex_);
  waiting_.clear();
}

}  // namespace folio
