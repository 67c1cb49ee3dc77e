// Whole content starts against plain transfers of the same files, in one
// run, on loopback at the launcher's 60 frames a second.
//
//   vexora_content_start [--bundles N] [--bundle-mib M] [--huge-mib H] [--runs R]
//
// The parent writes three update folders (N bundles of M MiB, one bundle of
// H MiB, one tiny bundle), serves them with cpp-httplib on 127.0.0.1, and
// times whole child processes (the median of R runs each):
//   curl       curl fetching the N files one after another (one process)
//   first      a first start: empty data folder, every bundle downloaded
//   read       reading the N cached files of that start (one process)
//   cached     the next start, served from the bundle cache
//   curl-huge  curl fetching the H MiB file;  huge  a first start of it
//   tiny       a first start of the tiny bundle (the memory baseline)
// A start child prints its memory (/proc/self/smaps_rollup) once every
// bundle is loaded and registered. Results go to stdout, one line each.

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vexora/assets/AssetBundle.h"
#include "vexora/assets/AssetBundleBuilder.h"
#include "vexora/assets/AssetBundleManifest.h"
#include "vexora/assets/AssetRuntime.h"
#include "vexora/assets/Hash128.h"
#include "vexora/core/Behaviour.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Time.h"
#include "vexora/launcher/AssetBundleUpdate.h"
#include "vexora/launcher/HUResources.h"
#include "vexora/launcher/UpdateManifest.h"

namespace {

namespace fs = std::filesystem;
using namespace vexora;
using Clock = std::chrono::steady_clock;

extern "C" char** environ;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::uint8_t> BuildOrDie(const AssetBundleBuilder& builder) {
  std::string error;
  auto bytes = builder.Build(&error);
  if (!bytes) {
    std::cerr << "cannot build " << builder.bundleName() << ": " << error << "\n";
    std::exit(2);
  }
  return *bytes;
}

// A bundle of about `bytes` bytes of incompressible data.
std::vector<std::uint8_t> NoiseBundle(const std::string& name, std::size_t bytes, std::uint32_t seed) {
  std::vector<std::uint8_t> noise(bytes);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i + 4 <= noise.size(); i += 4) {
    std::uint32_t v = random();
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&v), 4, noise.data() + i);
  }
  AssetBundleBuilder b(name);
  b.AddTextAsset(name + "/noise", "noise", noise);
  return BuildOrDie(b);
}

Hash128 HashOf(std::uint32_t crc, std::size_t size, int index) {
  Hash128::Bytes h{};
  for (int i = 0; i < 4; ++i) h[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  for (int i = 0; i < 8; ++i) h[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(size >> (8 * i));
  h[12] = static_cast<std::uint8_t>(index);
  h[13] = static_cast<std::uint8_t>(index >> 8);
  h[15] = 1;
  return Hash128(h);
}

std::vector<std::uint8_t> ManifestBundle() {
  std::string reason;
  auto dependencies = AssetBundleManifest::Create({}, &reason);
  AssetBundleBuilder b("AssetBundles");
  b.AddManifest("assetbundles/assetbundlemanifest", *dependencies);
  return BuildOrDie(b);
}

// One update folder served as <root>/<site>/Android/, and a package (version
// 1, no bundles) for it. Returns the bundle files' paths.
std::vector<fs::path> WriteSite(const fs::path& root, const std::string& site, int count, std::size_t bytes) {
  const fs::path android = root / "www" / site / "Android";
  UpdateManifest remote;
  remote.Version = 2;
  remote.Items.emplace();
  std::vector<fs::path> files;
  // A site of one bundle gets a tiny second one, so that both names are there.
  const int bundles = std::max(count, 2);
  for (int i = 0; i < bundles; ++i) {
    const std::size_t size = i < count ? bytes : 256;
    // The first two carry the names a start needs (the scripts and the root
    // template); their contents are noise like the rest.
    char name[32];
    std::snprintf(name, sizeof name, "b%03d_p", i);
    if (i == 0) std::snprintf(name, sizeof name, "scripts_p");
    if (i == 1) std::snprintf(name, sizeof name, "prefab_p");
    auto bundle = NoiseBundle(name, size, static_cast<std::uint32_t>(i + 17 * count));
    const std::uint32_t crc = AssetBundle::ComputeCrc(bundle);
    remote.Items->insert_or_assign(name, UpdateItem{name, HashOf(crc, bundle.size(), i).ToString(), crc,
                                                    static_cast<std::int64_t>(bundle.size())});
    files.push_back(android / "AssetBundles" / name);
    WriteBytes(files.back(), bundle);
  }
  WriteText(android / "UpdateManifest.txt", remote.ToJson());
  UpdateManifest local;
  local.Version = 1;
  local.Items.emplace();
  WriteText(root / "package" / site / "UpdateManifest.txt", local.ToJson());
  WriteBytes(root / "package" / site / "AssetBundles" / "AssetBundles", ManifestBundle());
  return files;
}

std::map<std::string, long> Rollup() {
  std::map<std::string, long> out;
  std::ifstream in("/proc/self/smaps_rollup");
  std::string key;
  long value = 0;
  std::string unit;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    if (fields >> key >> value >> unit && key.back() == ':') out[key.substr(0, key.size() - 1)] = value;
  }
  return out;
}

class Host : public Behaviour {};

Routine Mark(Routine inner, bool* ended) {
  co_await std::move(inner);
  *ended = true;
}

// A child: one whole start at 60 frames a second, as vexora-launch runs it.
int RunStart(const std::string& base, const fs::path& package, const fs::path& data) {
  Logger::SetConsoleEnabled(false);
  // VEXORA_BENCH_TRACE=1 shows each log line with its frame and time.
  const auto began = Clock::now();
  long frames = 0;
  if (std::getenv("VEXORA_BENCH_TRACE")) {
    Logger::AddSink([&](LogLevel, std::string_view text) {
      std::fprintf(stderr, "frame %lld %7.1f ms  %.*s\n", static_cast<long long>(Time::frameCount()),
                   std::chrono::duration<double, std::milli>(Clock::now() - began).count(),
                   static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
    });
  }
  EngineOptions options;
  options.streaming_assets_path = package;
  options.persistent_data_path = data;
  fs::create_directories(data);
  Engine engine(options);
  AssetRuntime runtime(engine);
  AssetBundleUpdate update(base, package.string());
  bool ended = false;
  std::string failure;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  host->StartCoroutine(
      Mark(update.Start(nullptr, nullptr, [&](const std::string& e) { failure = e; }), &ended));
  engine.SetTargetFrameRate(60);
  frames += engine.RunUntil([&] { return ended || !failure.empty(); });
  if (!failure.empty()) {
    std::cerr << "start failed: " << failure << "\n";
    return 1;
  }
  auto memory = Rollup();
  std::cout << "frames " << frames << " bundles " << HUResources::Backup().size() << " rss_kib " << memory["Rss"]
            << " anon_kib " << memory["Anonymous"] << "\n";
  return 0;
}

// A child: reads every file once, as plainly as can be.
int RunRead(const fs::path& folder) {
  std::vector<char> buffer(1 << 20);
  std::size_t total = 0;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return 1;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f)) total += n;
    std::fclose(f);
  }
  std::cout << "read " << files.size() << " files " << total << " bytes\n";
  return 0;
}

struct Timed {
  double seconds = 0;
  std::string output;
};

// Runs a process to its end; its wall time and first line of output.
Timed Spawn(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) std::exit(2);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto began = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::cerr << "cannot run " << args[0] << "\n";
    std::exit(2);
  }
  ::close(pipeFds[1]);
  std::string out;
  char chunk[4096];
  ssize_t n = 0;
  while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
  int status = 0;
  ::waitpid(pid, &status, 0);
  Timed t{std::chrono::duration<double>(Clock::now() - began).count(), out.substr(0, out.find('\n'))};
  ::close(pipeFds[0]);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << args[0] << " " << (args.size() > 1 ? args[1] : "") << " failed (" << status << "): " << out << "\n";
    std::exit(1);
  }
  return t;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

long Field(const std::string& line, const std::string& key) {
  std::istringstream in(line);
  std::string word;
  while (in >> word)
    if (word == key && in >> word) return std::stol(word);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = fs::canonical("/proc/self/exe").string();
  if (argc >= 2 && std::string(argv[1]) == "--child-start" && argc == 5) return RunStart(argv[2], argv[3], argv[4]);
  if (argc >= 2 && std::string(argv[1]) == "--child-read" && argc == 3) return RunRead(argv[2]);

  int bundles = 100;
  int bundleMib = 1;
  int hugeMib = 50;
  int runs = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (arg == "--bundles") bundles = value;
    else if (arg == "--bundle-mib") bundleMib = value;
    else if (arg == "--huge-mib") hugeMib = value;
    else if (arg == "--runs") runs = value;
    else {
      std::cerr << "usage: vexora_content_start [--bundles N] [--bundle-mib M] [--huge-mib H] [--runs R]\n";
      return 2;
    }
  }

  const fs::path root = fs::temp_directory_path() / ("vexora-content-start-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::cerr << "writing content under " << root << "\n";
  const auto bigFiles = WriteSite(root, "big", bundles, static_cast<std::size_t>(bundleMib) << 20);
  const auto hugeFiles = WriteSite(root, "huge", 1, static_cast<std::size_t>(hugeMib) << 20);
  WriteSite(root, "tiny", 1, 256);

  httplib::Server server;
  // Without it a small answer waits for the client's delayed ACK (40 ms).
  server.set_tcp_nodelay(true);
  server.set_mount_point("/", (root / "www").string());
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string host = "127.0.0.1:" + std::to_string(port);

  auto curlArgs = [&](const std::string& site, const std::vector<fs::path>& files) {
    std::vector<std::string> args{"curl", "-s", "-f"};
    for (const fs::path& f : files) {
      args.push_back("http://" + host + "/" + site + "/Android/AssetBundles/" + f.filename().string());
      args.push_back("-o");
      args.push_back("/dev/null");
    }
    return args;
  };
  auto start = [&](const std::string& site, const fs::path& data) {
    return Spawn({self, "--child-start", host + "/" + site, (root / "package" / site).string(), data.string()});
  };

  std::vector<double> curl, first, read, cached, curlHuge, huge, tiny;
  std::string firstOut, cachedOut, hugeOut, tinyOut;
  Spawn(curlArgs("big", bigFiles));  // warms the server's page cache
  for (int r = 0; r < runs; ++r) {
    const fs::path data = root / ("data-big-" + std::to_string(r));
    curl.push_back(Spawn(curlArgs("big", bigFiles)).seconds);
    Timed f = start("big", data);
    first.push_back(f.seconds);
    firstOut = f.output;
    read.push_back(Spawn({self, "--child-read", (data / "BundleCache").string()}).seconds);
    Timed c = start("big", data);
    cached.push_back(c.seconds);
    cachedOut = c.output;
    curlHuge.push_back(Spawn(curlArgs("huge", hugeFiles)).seconds);
    Timed h = start("huge", root / ("data-huge-" + std::to_string(r)));
    huge.push_back(h.seconds);
    hugeOut = h.output;
    Timed t = start("tiny", root / ("data-tiny-" + std::to_string(r)));
    tiny.push_back(t.seconds);
    tinyOut = t.output;
    fs::remove_all(root / ("data-huge-" + std::to_string(r)));
  }
  server.stop();
  serving.join();

  const double mCurl = Median(curl), mFirst = Median(first), mRead = Median(read), mCached = Median(cached);
  const double mCurlHuge = Median(curlHuge), mHuge = Median(huge), mTiny = Median(tiny);
  std::printf("content: %d bundles of %d MiB, one of %d MiB; median of %d runs, whole processes\n", bundles, bundleMib,
              hugeMib, runs);
  std::printf("curl, %d files one after another   %8.3f s\n", bundles, mCurl);
  std::printf("first start                        %8.3f s   ratio %.2f x curl (goal <= 1.5)   [%s]\n", mFirst,
              mFirst / mCurl, firstOut.c_str());
  std::printf("plain reads of the cached files    %8.3f s\n", mRead);
  std::printf("cached start                       %8.3f s   ratio %.2f x reads (goal <= 3)   [%s]\n", mCached,
              mCached / mRead, cachedOut.c_str());
  std::printf("curl, one %d MiB file              %8.3f s   %.1f MiB/s\n", hugeMib, mCurlHuge, hugeMib / mCurlHuge);
  std::printf("first start, one %d MiB bundle     %8.3f s   %.1f MiB/s   %.2f x curl's throughput (goal >= 0.8)\n",
              hugeMib, mHuge, hugeMib / mHuge, mCurlHuge / mHuge);
  std::printf("first start, one tiny bundle       %8.3f s   [%s]\n", mTiny, tinyOut.c_str());
  // The same against the fixed cost of any start (the tiny one: process,
  // engine, settings store, manifests, at least three frames), for reading
  // where the time per byte goes; the goals are the whole-process ratios.
  std::printf("beyond a tiny start: first %.3f s (%.2f x curl), cached %.3f s (%.2f x reads), "
              "50 MiB %.3f s (%.2f x curl's throughput)\n",
              mFirst - mTiny, (mFirst - mTiny) / mCurl, mCached - mTiny, (mCached - mTiny) / mRead, mHuge - mTiny,
              mCurlHuge / (mHuge - mTiny));
  const long anonBig = Field(firstOut, "anon_kib"), anonTiny = Field(tinyOut, "anon_kib");
  const long anonCached = Field(cachedOut, "anon_kib");
  std::printf("anonymous memory after the start: first %.1f MiB, cached %.1f MiB, tiny %.1f MiB; "
              "first - tiny = %.1f MiB (goal <= 25)\n",
              anonBig / 1024.0, anonCached / 1024.0, anonTiny / 1024.0, (anonBig - anonTiny) / 1024.0);
  fs::remove_all(root);
  return 0;
}
