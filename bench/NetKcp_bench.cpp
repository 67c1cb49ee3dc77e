// The reliable-UDP client over loopback against kcp-go, in one run, both
// talking to the same kcp-go echo peer with the game client's settings:
//   - flood: 100,000 empty frames sent at once, time until all echoes are
//     dispatched (UDPNet: counted in a handler under an uncapped frame
//     loop on the real clock); frames per second;
//   - round trip: 1,000 ping-pongs of one empty frame; the median.
// The kcp-go side is a separate process (tests/kcp/interop/kcpgo_client.go) whose
// own timing is read from its output.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/net/UDPNet.h"

extern char** environ;

namespace {

using namespace vexora;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

#ifdef VEXORA_KCP_PEER
constexpr const char* kPeer = VEXORA_KCP_PEER;
constexpr const char* kGoClient = VEXORA_KCPGO_CLIENT;
#else
constexpr const char* kPeer = nullptr;
constexpr const char* kGoClient = nullptr;
#endif

constexpr int kFloodFrames = 100'000;
constexpr int kPings = 1'000;
const Bytes kFrame{4, 0, 0, 0, 12, 0, 0, 0};

// The kcp-go echo peer as a child process: prints its address, exits when
// its standard input closes.
class EchoPeer {
 public:
  EchoPeer() {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(kPeer), nullptr};
    if (posix_spawn(&pid_, kPeer, &actions, nullptr, argv, environ) != 0) throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    FILE* f = fdopen(out[0], "r");
    char line[128] = {};
    if (f == nullptr || fgets(line, sizeof line, f) == nullptr) throw std::runtime_error("no address from the peer");
    fclose(f);
    address_ = line;
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
  }
  ~EchoPeer() {
    close(stdin_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  const std::string& address() const { return address_; }
  std::uint16_t port() const { return static_cast<std::uint16_t>(std::stoi(address_.substr(address_.rfind(':') + 1))); }

 private:
  pid_t pid_ = 0;
  int stdin_ = -1;
  std::string address_;
};

// One number printed by the kcp-go client.
double RunGoClient(const std::string& address, const char* mode, int count) {
  const std::string command = std::string(kGoClient) + " " + address + " " + mode + " " + std::to_string(count);
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) throw std::runtime_error("popen");
  double value = -1;
  if (fscanf(p, "%lf", &value) != 1) value = -1;
  pclose(p);
  return value;
}

struct Client {
  explicit Client(std::uint16_t port) {
    dir = std::filesystem::temp_directory_path() / ("vexora-kcp-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "BuildSettings.json";
    std::ofstream(file) << R"({"NetKey":"benchKey","NetIV":"benchIV0"})";
    EngineOptions o;
    o.settings_file = file;  // the real clock
    engine = std::make_unique<Engine>(std::move(o));
    udp = UDPNet::NewInstance("127.0.0.1", port, GameObject::Create("Net")->transform(), nullptr);
    udp->RegisterFunc(12, [this](std::optional<Bytes>) { ++count; });
    engine->Tick();
  }
  ~Client() {
    udp->CloseAll();
    udp.reset();
    engine.reset();
    std::filesystem::remove_all(dir);
  }
  // Frames until `count` reaches `target`; false after 60 s.
  bool TickUntil(long target) {
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (count < target) {
      if (Clock::now() > deadline) return false;
      engine->Tick();
    }
    return true;
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::shared_ptr<UDPNet> udp;
  long count = 0;
};

// Runs `ours` (UDPNet against the peer; its measurement, or a negative
// value on failure) and then the kcp-go client in `mode`, and reports both
// and their ratio under `unit`.
template <class Ours>
void Compare(benchmark::State& state, const char* mode, int count, const std::string& unit, Ours&& ours) {
  if (kPeer == nullptr) {
    state.SkipWithError("built without Go or kcp-go");
    return;
  }
  EchoPeer peer;
  double mine = 0;
  double theirs = 0;
  for (auto _ : state) {
    {
      Client client(peer.port());
      mine = ours(client);
    }
    if (mine < 0) {
      state.SkipWithError("UDPNet: the echoes did not all arrive");
      return;
    }
    theirs = RunGoClient(peer.address(), mode, count);
  }
  state.counters["udpnet_" + unit] = mine;
  state.counters["kcpgo_" + unit] = theirs;
  state.counters["ratio"] = theirs > 0 ? mine / theirs : 0;
}

void BM_KcpFlood(benchmark::State& state) {
  Compare(state, "flood", kFloodFrames, "frames_per_s", [](Client& client) {
    const auto start = Clock::now();
    for (int i = 0; i < kFloodFrames; ++i) client.udp->SendDataToServer(kFrame);
    if (!client.TickUntil(kFloodFrames)) return -1.0;
    return kFloodFrames / std::chrono::duration<double>(Clock::now() - start).count();
  });
}

void BM_KcpRoundTrip(benchmark::State& state) {
  Compare(state, "rtt", kPings, "median_rtt_us", [](Client& client) {
    std::vector<double> rtts;
    rtts.reserve(kPings);
    for (int i = 0; i < kPings; ++i) {
      const auto start = Clock::now();
      client.udp->SendDataToServer(kFrame);
      if (!client.TickUntil(i + 1)) return -1.0;
      rtts.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::nth_element(rtts.begin(), rtts.begin() + kPings / 2, rtts.end());
    return rtts[kPings / 2];
  });
}

BENCHMARK(BM_KcpFlood)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KcpRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
