/*
 * Saves the same page over and over under one file name in a fresh temporary folder, so each
 * iteration overwrites the last file.
 */
#include "bench/SavePageBenchmark.h"

#include <filesystem>

#include "bench/TemporaryFolder.h"
#include "engine/run/SavePage.h"

namespace folio::bench {

namespace fs = std::filesystem;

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
  // kIsRate divides the iteration count by the elapsed time.
  state.counters["pages/s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  std::error_code error;
  // The error_code form of file_size does not throw when no file was written.
  state.counters["bytes"] = double(fs::file_size(path, error));
}

}  // namespace folio::bench
