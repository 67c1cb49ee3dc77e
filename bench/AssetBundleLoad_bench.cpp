// Opening a 1 MiB bundle: mapped from its file against read onto the heap,
// with and without the whole-file CRC that a checked load takes.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"

namespace {

using namespace vexora;
namespace fs = std::filesystem;

// The static local is initialised on the first call only, so both benchmarks open the same file
// and later calls just return its path.
const fs::path& BundleFile() {
  static const fs::path path = [] {
    std::vector<std::uint8_t> noise(1 << 20);
    // The fixed seed gives the same byte sequence on every run, which keeps results comparable
    // between runs.
    std::mt19937 random(3);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    AssetBundleBuilder builder("b_p");
    builder.AddTextAsset("b_p/noise", "noise", noise);
    auto bytes = builder.Build();
    fs::path p = fs::temp_directory_path() / "vexora-bench-bundle";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()),
                                              static_cast<std::streamsize>(bytes->size()));
    return p;
  }();
  return path;
}

void BM_LoadFromFileMapped(benchmark::State& state) {
  for (auto _ : state) {
    auto bundle = AssetBundle::LoadFromFile(BundleFile());
    // Arg(1) adds the checksum to the timed work; Arg(0) times the open alone.
    if (state.range(0)) benchmark::DoNotOptimize(bundle->crc());
    benchmark::DoNotOptimize(bundle);
  }
  // Counts the full file size per iteration under Arg(0) too, so that rate is file size over
  // opening time, not bytes touched.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(BundleFile())));
}
BENCHMARK(BM_LoadFromFileMapped)->Arg(0)->Arg(1);

void BM_LoadFromMemoryAfterRead(benchmark::State& state) {
  for (auto _ : state) {
    std::ifstream in(BundleFile(), std::ios::binary);
    // Single-pass iterators hide the length, so the vector reallocates as it grows, and that cost
    // is timed too. The extra parentheses stop this parsing as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto bundle = AssetBundle::LoadFromMemory(std::move(bytes));
    if (state.range(0)) benchmark::DoNotOptimize(bundle->crc());
    benchmark::DoNotOptimize(bundle);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fs::file_size(BundleFile())));
}
BENCHMARK(BM_LoadFromMemoryAfterRead)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
