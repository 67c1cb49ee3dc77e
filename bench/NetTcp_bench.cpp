// TCP end to end: a loopback writer pushes 1,000,000 frames; the client
// (TcpNet, its I/O thread, the splitter, the hand-over and the Updater)
// counts them in handlers under an uncapped frame loop. Baseline, in the
// same run: a raw Asio reader on one thread that reads the same stream into
// a buffer, cuts the frames and decrypts each payload with one keyed OpenSSL
// context (IV reset per payload) into a fresh array.
// Two streams: DES payloads of 8 bytes (client against the raw reader) and
// empty frames (client alone: the frame rate without decryption).

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "vexora/codec/Des.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Transform.h"
#include "vexora/net/TcpNet.h"

namespace {

using namespace vexora;
using Bytes = std::vector<std::uint8_t>;
using asio::ip::tcp;

constexpr std::size_t kFrames = 1'000'000;
constexpr std::int32_t kMsgId = 12;
constexpr const char* kKey = "benchKey";
constexpr const char* kIv = "benchIV0";

void PutInt(Bytes& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// kFrames frames of id kMsgId; with `des`, each carries the 8-byte
// ciphertext of a 7-byte plaintext, otherwise nothing.
const Bytes& Stream(bool des) {
  static Bytes plain;
  static Bytes withDes;
  if (plain.empty()) {
    const Bytes key(kKey, kKey + 8);
    const Bytes iv(kIv, kIv + 8);
    const Bytes cipher = Des::Encrypt(Bytes(7, 0x42), key, iv).value();
    for (int d = 0; d < 2; ++d) {
      Bytes& out = d ? withDes : plain;
      const Bytes payload = d ? cipher : Bytes{};
      out.reserve(kFrames * (8 + payload.size()));
      for (std::size_t i = 0; i < kFrames; ++i) {
        PutInt(out, static_cast<std::int32_t>(4 + payload.size()));
        PutInt(out, kMsgId);
        out.insert(out.end(), payload.begin(), payload.end());
      }
    }
  }
  return des ? withDes : plain;
}

// Accepts one connection on a free loopback port and writes `bytes` to it.
class Writer {
 public:
  explicit Writer(const Bytes& bytes) : acceptor_(io_, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    thread_ = std::thread([this, &bytes] {
      tcp::socket peer(io_);
      acceptor_.accept(peer);
      asio::error_code ec;
      asio::write(peer, asio::buffer(bytes), ec);
      // Holds the connection open until the reader is done.
      std::uint8_t b = 0;
      peer.read_some(asio::buffer(&b, 1), ec);
    });
  }
  ~Writer() { thread_.join(); }
  std::uint16_t port() const { return acceptor_.local_endpoint().port(); }

 private:
  asio::io_context io_;
  tcp::acceptor acceptor_;
  std::thread thread_;
};

// An engine whose build settings carry the bench key and IV.
std::unique_ptr<Engine> BenchEngine(const std::filesystem::path& dir) {
  const auto file = dir / "BuildSettings.json";
  std::ofstream(file) << R"({"NetKey":")" << kKey << R"(","NetIV":")" << kIv << R"("})";
  EngineOptions o;
  o.clock = std::make_shared<ManualClock>();
  o.settings_file = file;
  return std::make_unique<Engine>(std::move(o));
}

void RunClient(benchmark::State& state, bool des) {
  const Bytes& stream = Stream(des);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vexora-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = BenchEngine(dir);
    Writer writer(stream);
    std::size_t count = 0;
    state.ResumeTiming();
    auto client = TcpNet::NewInstance("127.0.0.1", writer.port(), GameObject::Create("Net")->transform(), nullptr);
    client->RegistFunc(kMsgId, [&count](std::optional<Bytes> data) {
      benchmark::DoNotOptimize(data);
      ++count;
    });
    while (count < kFrames) engine->Tick();
    state.PauseTiming();
    client->CloseAll();
    client.reset();
    engine.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFrames));
}

void BM_TcpNetEndToEndDes8(benchmark::State& state) { RunClient(state, true); }
void BM_TcpNetEndToEndEmpty(benchmark::State& state) { RunClient(state, false); }

void BM_RawAsioReaderDes8(benchmark::State& state) {
  const Bytes& stream = Stream(true);
  OSSL_LIB_CTX* lib = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(lib, "legacy");
  OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(lib, "default");
  EVP_CIPHER* cipher = EVP_CIPHER_fetch(lib, "DES-CBC", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  const auto* key = reinterpret_cast<const unsigned char*>(kKey);
  const auto* iv = reinterpret_cast<const unsigned char*>(kIv);
  if (cipher == nullptr || EVP_CipherInit_ex2(ctx, cipher, key, iv, 0, nullptr) != 1) {
    state.SkipWithError("DES-CBC unavailable");
    return;
  }
  std::vector<std::uint8_t> buffer(3'145'728);
  for (auto _ : state) {
    state.PauseTiming();
    Writer writer(stream);
    asio::io_context io;
    state.ResumeTiming();
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), writer.port()));
    std::size_t fill = 0;
    std::size_t count = 0;
    while (count < kFrames) {
      fill += socket.read_some(asio::buffer(buffer.data() + fill, buffer.size() - fill));
      std::size_t i = 0;
      while (fill - i >= 8) {
        std::int32_t length = 0;
        std::memcpy(&length, buffer.data() + i, 4);
        if (fill - i - 4 < static_cast<std::size_t>(length)) break;
        const std::size_t payload = static_cast<std::size_t>(length) - 4;
        if (payload > 0) {
          EVP_CipherInit_ex2(ctx, nullptr, nullptr, iv, 0, nullptr);
          Bytes out(payload + 8);
          int n = 0;
          int tail = 0;
          EVP_CipherUpdate(ctx, out.data(), &n, buffer.data() + i + 8, static_cast<int>(payload));
          EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
          out.resize(static_cast<std::size_t>(n + tail));
          benchmark::DoNotOptimize(out.data());
        }
        ++count;
        i += 4 + static_cast<std::size_t>(length);
      }
      std::memmove(buffer.data(), buffer.data() + i, fill - i);
      fill -= i;
    }
    state.PauseTiming();
    socket.close();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kFrames));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(cipher);
  OSSL_PROVIDER_unload(deflt);
  OSSL_PROVIDER_unload(legacy);
  OSSL_LIB_CTX_free(lib);
}

BENCHMARK(BM_RawAsioReaderDes8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TcpNetEndToEndDes8)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TcpNetEndToEndEmpty)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
