#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/font/Font.h"
#include "engine/image/ImageEncoder.h"
#include "engine/layout/PageLayout.h"
#include "engine/run/FileSystem.h"
#include "engine/run/Progress.h"
#include "engine/run/RunReport.h"
#include "engine/run/StagedFile.h"
#include "engine/settings/BookSettings.h"

namespace folio {

// Draws the pages of one run and stores them: each page gets a fresh
// raster, its sub-folder when it opens one, its rows, its file, and nothing
// made for it outlives it. Every page counts as made, as the titles count
// them; the report tells which were written and why the first that was not
// failed.
//
// Full pages are drawn and encoded on `threads` threads, but sub-folders,
// files and progress come out in page order, exactly as with one thread.
class PageWriter {
 public:
  // Once *stop is set, no further full page is begun (see MakeFullPages).
  PageWriter(const BookSettings& settings, const PageLayout& layout, ProgressSink progress,
             FileSystem& files = LocalFileSystem(), int threads = 1,
             const std::atomic<bool>* stop = nullptr);

  // Full pages firstPage, firstPage + 1, ... of bookText, as many as it holds
  // whole (bookText.size() / pageBytes; pageBytes must be 1 or more), with
  // "已经生成图片 i / K 张 " after each and "完成！共生成 K 张图片书籍!" at the end.
  // Gives K, or when stopped the number made, all of them before the first
  // one not made; the report then says it was stopped.
  std::int32_t MakeFullPages(std::int32_t firstPage, std::string_view bookText);

  // One full page's text (slice, mark and five spaces) in the run's font.
  void RenderPage(std::string_view pageText, std::int32_t pageNumber);

  // The last page's text (rest and mark) in a font made for this page alone.
  void RenderLastPage(std::string_view pageText, std::int32_t pageNumber);

  const RunReport& Report() const { return report_; }

 private:
  Result<const FontFace*> RunFace();
  Result<ImageBytes> DrawFullPage(std::string_view pageText, std::int32_t pageNumber,
                                  const Result<const FontFace*>& face) const;
  Result<ImageBytes> DrawAndEncode(const std::vector<std::string_view>& rows, const FontFace& face,
                                   std::int32_t pageNumber) const;
  Result<StagedFile> Stage(std::int32_t pageNumber, const Result<ImageBytes>& image) const;
  void StorePage(std::int32_t pageNumber, Result<StagedFile>& page);

  const BookSettings& settings_;
  PageLayout layout_;
  ProgressSink progress_;
  FileSystem& files_;
  int threads_;
  const std::atomic<bool>* stop_;
  Font ownFont_;  // only when the settings came without a font
  std::optional<Error> fontError_;
  RunReport report_;
};

}  // namespace folio
