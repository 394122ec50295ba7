#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/disk/FileSystem.h"
#include "engine/disk/StagedFile.h"
#include "engine/font/Font.h"
#include "engine/image/ImageEncoder.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/Progress.h"
#include "engine/run/RunReport.h"
#include "engine/settings/BookSettings.h"
#include "engine/text/Clusters.h"

namespace folio {

// The run's page writer: for each page of one run it draws the text on a
// fresh raster, encodes it, makes the page's sub-folder when it opens one,
// writes its file, and keeps the run's report; nothing made for a page
// outlives it. Every page counts as made, as the titles count them; the
// report tells which were written and why the first that was not failed.
//
// Full pages are drawn and encoded on `threads` threads, but sub-folders,
// files and progress come out in page order, exactly as with one thread.
class PageWriter {
 public:
  // `font`: the full pages' font as the run opened it, or why it could not
  // be, which every full page then fails with. Once *stop is set, no further
  // full page is begun (see WriteFullPages).
  PageWriter(const BookSettings& settings, const PageLayout& layout, Result<Font> font,
             ProgressSink progress, FileSystem& files = LocalFileSystem(), int threads = 1,
             const std::atomic<bool>* stop = nullptr, PageEncoder encoder = EncodeImage);

  // Full pages firstPage, firstPage + 1, ... of bookText, as many as it holds
  // whole (bookText.size() / pageBytes; pageBytes must be 1 or more), with
  // "已经生成图片 i / K 张 " after each and "完成！共生成 K 张图片书籍!" at the end.
  // Gives K, or when stopped the number made, all of them before the first
  // one not made; the report then says it was stopped. The placeholders of
  // bookText stand for `clusters` from the first on.
  std::int32_t WriteFullPages(std::int32_t firstPage, std::string_view bookText,
                              const ClusterList* clusters = nullptr);

  // The last page's text (rest and mark) in a font opened for this page
  // alone.
  void WriteLastPage(std::string_view pageText, std::int32_t pageNumber,
                     ClusterCursor clusters = {});

  const RunReport& Report() const { return report_; }

 private:
  Result<ImageBytes> DrawFullPage(std::string_view pageText, std::int32_t pageNumber,
                                  ClusterCursor clusters) const;
  Result<ImageBytes> DrawAndEncode(const std::vector<std::string_view>& rows, const FontFace& face,
                                   std::int32_t pageNumber, ClusterCursor clusters) const;
  Result<StagedFile> Stage(std::int32_t pageNumber, const Result<ImageBytes>& image) const;
  void StorePage(std::int32_t pageNumber, Result<StagedFile>& page);

  const BookSettings& settings_;
  PageLayout layout_;
  Result<Font> fullPageFont_;
  ProgressSink progress_;
  FileSystem& files_;
  int threads_;
  const std::atomic<bool>* stop_;
  PageEncoder encoder_;
  std::string bookFile_;  // the one-file book the pages go into, if any
  RunReport report_;
};

}  // namespace folio
