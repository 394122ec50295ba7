// The floor under folio-make: what TurboJPEG encoding its pages and writing
// each to its own file costs on one thread, with the reading, laying out and
// drawing already done and each page handed to the library in the form it
// takes fastest (one byte a pixel for a page without colour). folio-make
// -j1 cannot beat it, so its pages per second are the yardstick for a
// single-threaded run.
//
//   save_pages_floor NOVEL [PAGES [KEEP]]
//
// Draws PAGES full pages of NOVEL (read as folio-make reads it; all its full
// pages when PAGES is left out, and its pages over again when it has fewer),
// then saves them, named and grouped in sub-folders as folio-make names
// them, into a temporary folder that is removed afterwards, or into the
// folder KEEP (made if missing) to compare with folio-make's own pages. The
// result is one line, "pages=N seconds=S pages_per_second=R".
#include <fcntl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/SamplePage.h"
#include "bench/TemporaryFolder.h"
#include "cli/InputText.h"
#include "engine/disk/FileSystem.h"
#include "engine/layout/PageFilePath.h"

namespace {

using folio::Raster;
using folio::bench::SampleBook;

// What folio-make writes a page with; the benchmark checks that the bytes
// are the same, so a change on either side shows.
constexpr int kQuality = 90;

int Fail(const std::string& message) {
  std::cerr << "save_pages_floor: " << message << "\n";
  return 1;
}

// A drawn page as TurboJPEG takes it fastest: a grey page as one byte a
// pixel, a coloured one as it was drawn.
struct EncoderInput {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  int pixelFormat = TJPF_BGRX;
  int subsampling = TJSAMP_444;
};

EncoderInput InputOf(const Raster& page) {
  EncoderInput input{{}, page.Width(), page.Height(), TJPF_BGRX, TJSAMP_444};
  if (page.IsGrey()) {
    input.pixelFormat = TJPF_GRAY;
    input.subsampling = TJSAMP_GRAY;
    input.pixels.reserve(std::size_t(page.Width()) * std::size_t(page.Height()));
    for (int y = 0; y < page.Height(); ++y) {
      const std::uint8_t* pixel = page.Row(y);
      for (int x = 0; x < page.Width(); ++x)
        input.pixels.push_back(pixel[x * Raster::kBytesPerPixel]);
    }
  } else {
    input.pixels.assign(page.Row(0), page.Row(0) + page.RowBytes() * std::size_t(page.Height()));
  }
  return input;
}

// Drawn before the clock starts, so that only encoding and writing count.
std::vector<EncoderInput> DrawPages(const SampleBook& book, int pages) {
  std::vector<EncoderInput> drawn;
  drawn.reserve(pages);
  const int distinct = int(book.pageTexts.size());
  for (int i = 0; i < pages; ++i) {
    drawn.push_back(InputOf(folio::bench::DrawBookPage(book, i % distinct + 1)));
  }
  return drawn;
}

struct TjDestroy {
  void operator()(void* handle) const { tjDestroy(handle); }
};

// The plainest write there is: no staging, no rename.
bool WriteWhole(const std::string& path, const unsigned char* bytes, unsigned long size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = ::write(fd, bytes, size) == ssize_t(size);
  return ::close(fd) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc < 2 || argc > 4) return Fail("usage: save_pages_floor NOVEL [PAGES [KEEP]]");
  const int wanted = argc >= 3 ? std::stoi(argv[2]) : -1;
  if (argc >= 3 && wanted < 1) return Fail("PAGES must be 1 or more");

  const auto input = folio::cli::ReadInputText(argv[1], std::nullopt);
  if (!input) return Fail(input.GetError().message);
  const SampleBook book = folio::bench::BookOfText(
      input->lineBytes, wanted > 0 ? wanted : std::numeric_limits<int>::max());
  if (book.pageTexts.empty()) return Fail("the novel does not fill one page");
  const int pages = wanted > 0 ? wanted : int(book.pageTexts.size());
  const std::vector<EncoderInput> drawn = DrawPages(book, pages);

  std::optional<folio::bench::TemporaryFolder> temporary;
  std::string folder;
  if (argc == 4) {
    folder = argv[3];
    std::filesystem::create_directories(folder);
  } else {
    folder = temporary.emplace().Path().string();
  }
  folio::BookSettings names = book.settings;
  names.bookFolder = folder;
  const std::unique_ptr<void, TjDestroy> compressor(tjInitCompress());
  if (!compressor) return Fail(tjGetErrorStr2(nullptr));
  const unsigned long capacity = tjBufSize(drawn[0].width, drawn[0].height, TJSAMP_444);
  const std::unique_ptr<unsigned char[]> buffer(new unsigned char[capacity]);

  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < pages; ++i) {
    const folio::PageFile file = folio::PageFilePath(names, i + 1);
    if (!file.newFolder.empty() && ::mkdir(folio::NativePath(file.newFolder).c_str(), 0777) != 0 &&
        errno != EEXIST) {
      return Fail(file.newFolder + ": " + std::strerror(errno));
    }
    const EncoderInput& page = drawn[std::size_t(i)];
    unsigned char* out = buffer.get();
    unsigned long size = capacity;
    if (tjCompress2(compressor.get(), page.pixels.data(), page.width, 0, page.height,
                    page.pixelFormat, &out, &size, page.subsampling, kQuality,
                    TJFLAG_NOREALLOC) != 0) {
      return Fail(tjGetErrorStr2(compressor.get()));
    }
    if (!WriteWhole(folio::NativePath(file.path), out, size))
      return Fail(file.path + ": " + std::strerror(errno));
  }
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

  std::printf("pages=%d seconds=%.3f pages_per_second=%.1f\n", pages, seconds.count(),
              pages / seconds.count());
  return 0;
} catch (const std::exception& e) {
  return Fail(e.what());
}
