#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "engine/draw/Raster.h"

namespace folio::bench {

// Encodes `page` and writes it under a temporary folder, once per iteration,
// with `extension` choosing the encoder; reports pages per second and the
// file size. A failed save stops the benchmark with the message.
void SavePageLoop(benchmark::State& state, const Raster& page, const std::string& extension);

}  // namespace folio::bench
