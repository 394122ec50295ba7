#include "bench/SavePageBenchmark.h"

#include <unistd.h>

#include <filesystem>

#include "engine/SavePage.h"

namespace folio::bench {
namespace {

namespace fs = std::filesystem;

// Removes the folder with whatever the benchmark wrote into it.
class TemporaryFolder {
 public:
  TemporaryFolder()
      : path_(fs::temp_directory_path() / ("folio-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TemporaryFolder() { fs::remove_all(path_); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

}  // namespace

void SavePageLoop(benchmark::State& state, const Raster& page, const std::string& extension) {
  const TemporaryFolder folder;
  const std::string path = folder.File("000001" + extension);
  for (auto _ : state) {
    const Status saved = SavePage(page, path);
    if (!saved) {
      state.SkipWithError(saved.GetError().message.c_str());
      break;
    }
  }
  state.counters["pages/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  std::error_code error;
  state.counters["bytes"] = double(fs::file_size(path, error));
}

}  // namespace folio::bench
