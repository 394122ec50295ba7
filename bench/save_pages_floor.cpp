// The floor under folio-make: what encoding its pages as JPEG and writing
// each to its own file costs on one thread, with the reading, laying out and
// drawing already done. folio-make -j1 cannot beat it, so its pages per
// second are the yardstick for a single-threaded run.
//
//   save_pages_floor NOVEL [PAGES]
//
// Draws PAGES full pages of NOVEL (read as folio-make reads it; all its full
// pages when PAGES is left out, and its pages over again when it has fewer),
// then saves them into a temporary folder, named and grouped in sub-folders
// as folio-make names them, which is removed afterwards. The result is one
// line, "pages=N seconds=S pages_per_second=R".
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "bench/SamplePage.h"
#include "bench/TemporaryFolder.h"
#include "cli/InputText.h"
#include "engine/image/ImageEncoder.h"
#include "engine/layout/PageFilePath.h"
#include "engine/run/FileSystem.h"

namespace {

using folio::Raster;
using folio::bench::SampleBook;

int Fail(const std::string& message) {
  std::cerr << "save_pages_floor: " << message << "\n";
  return 1;
}

// Drawn before the clock starts, so that only encoding and writing count.
std::vector<Raster> DrawPages(const SampleBook& book, int pages) {
  std::vector<Raster> drawn;
  drawn.reserve(pages);
  const int distinct = int(book.pageTexts.size());
  for (int i = 0; i < pages; ++i)
    drawn.push_back(folio::bench::DrawBookPage(book, i % distinct + 1));
  return drawn;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 2 || argc > 3) return Fail("usage: save_pages_floor NOVEL [PAGES]");
  const int wanted = argc == 3 ? std::stoi(argv[2]) : -1;
  if (argc == 3 && wanted < 1) return Fail("PAGES must be 1 or more");

  const auto input = folio::cli::ReadInputText(argv[1], std::nullopt);
  if (!input) return Fail(input.GetError().message);
  const SampleBook book =
      folio::bench::BookOfText(input->cp936, wanted > 0 ? wanted : std::numeric_limits<int>::max());
  if (book.pageTexts.empty()) return Fail("the novel does not fill one page");
  const int pages = wanted > 0 ? wanted : int(book.pageTexts.size());
  const std::vector<Raster> drawn = DrawPages(book, pages);

  const folio::bench::TemporaryFolder folder;
  folio::BookSettings names = book.settings;
  names.bookFolder = folder.Path().string();
  folio::FileSystem& files = folio::LocalFileSystem();

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < pages; ++i) {
    const folio::PageFile file = folio::PageFilePath(names, i + 1);
    if (!file.newFolder.empty()) {
      if (const folio::Status made = files.CreateFolder(file.newFolder); !made) {
        return Fail(made.GetError().message);
      }
    }
    const folio::Result<folio::ImageBytes> encoded = folio::EncodeJpeg(drawn[i]);
    if (!encoded) return Fail(encoded.GetError().message);
    const folio::Status written = files.WriteFile(file.path, *encoded);
    if (!written) return Fail(written.GetError().message);
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  std::printf("pages=%d seconds=%.3f pages_per_second=%.1f\n", pages, seconds.count(),
              pages / seconds.count());
  return 0;
} catch (const std::exception& e) {
  return Fail(e.what());
}
