// Reading an update manifest and comparing it with the cached one, as a
// start with a large content build does: parse the server's text, then
// look up every bundle of it in the cached manifest and compare hashes.
//
// BM_ReadAndCompare is UpdateManifest as shipped. BM_OrderedJsonLinearLookup
// is the earlier way, kept here as the baseline: the whole text read into
// one ordered_json (whose objects find keys by a linear scan, on insertion
// too) and every lookup a scan over the entries. Both run over the same
// texts. The baseline grows quadratically: at 100,000 items one iteration
// takes seconds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "vexora/launcher/UpdateManifest.h"

namespace {

using vexora::UpdateItem;
using vexora::UpdateManifest;

std::string HashOf(std::int64_t i, int salt) {
  static const char* const kDigits = "0123456789abcdef";
  std::string hash(32, '0');
  std::uint64_t v = static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ull + static_cast<std::uint64_t>(salt);
  for (std::size_t d = 0; d < 16; ++d) hash[d] = kDigits[(v >> (4 * d)) & 15];
  return hash;
}

// A manifest text of `n` bundles; every tenth hash differs between salts.
std::string ManifestText(std::int64_t n, int salt) {
  UpdateManifest m;
  m.Version = salt;
  m.Items.emplace();
  for (std::int64_t i = 0; i < n; ++i) {
    std::string name = "bundle_" + std::to_string(i) + "_p";
    m.Items->insert_or_assign(name, UpdateItem{name, HashOf(i, i % 10 == 0 ? salt : 0), 12345u, 4096 + i});
  }
  return m.ToJson();
}

void BM_ReadAndCompare(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::string remoteText = ManifestText(n, 2);
  const UpdateManifest cached = *UpdateManifest::FromJson(ManifestText(n, 1));
  for (auto _ : state) {
    std::optional<UpdateManifest> remote = UpdateManifest::FromJson(remoteText);
    std::int64_t changed = 0;
    for (const auto& [name, item] : *remote->Items) {
      const UpdateItem* old = cached.Items->find(name);
      if (!old || old->GetHash() != item.GetHash()) ++changed;
    }
    benchmark::DoNotOptimize(changed);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ReadAndCompare)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OrderedJsonLinearLookup(benchmark::State& state) {
  using Json = nlohmann::ordered_json;
  const std::int64_t n = state.range(0);
  const std::string remoteText = ManifestText(n, 2);
  std::vector<std::pair<std::string, std::string>> cached;  // name, hash in entry order
  for (const auto& [name, value] : Json::parse(ManifestText(n, 1))["Items"].items())
    cached.emplace_back(name, value["Hash"].get<std::string>());
  for (auto _ : state) {
    Json remote = Json::parse(remoteText);
    std::int64_t changed = 0;
    for (const auto& [name, value] : remote["Items"].items()) {
      const std::string* old = nullptr;
      for (const auto& entry : cached) {
        if (entry.first == name) {
          old = &entry.second;
          break;
        }
      }
      if (!old || *old != value["Hash"].get<std::string>()) ++changed;
    }
    benchmark::DoNotOptimize(changed);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_OrderedJsonLinearLookup)->Arg(1000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
