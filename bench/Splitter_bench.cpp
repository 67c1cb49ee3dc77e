// The splitter and the hand-over to the main thread, per frame size, each
// against its baseline in the same run:
//   - without decryption, against memmove of the same stream bytes;
//   - with DES-CBC decryption, against a raw OpenSSL loop that keeps one
//     keyed context and resets only the IV per payload, writing each
//     plaintext into a fresh array as the splitter must (the handler owns it).
// One iteration cuts a buffer of whole frames (about 1 MiB), takes every
// record on the "main thread" side (DequeueAll), lets the "handler" take and
// drop the payload, and returns the records to the pool in one batch.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "vexora/codec/Des.h"
#include "vexora/net/ReadBuffer.h"
#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/ReceiveQueue.h"

namespace {

using namespace vexora;
using Bytes = std::vector<std::uint8_t>;

struct BenchClient;
using Queue = ReceiveQueue<BenchClient>;
using Record = ReceiveData<BenchClient>;

constexpr std::size_t kStreamBytes = std::size_t{1} << 20;
const Bytes kKey{'b', 'e', 'n', 'c', 'h', 'K', 'e', 'y'};
const Bytes kIv{'b', 'e', 'n', 'c', 'h', 'I', 'V', '0'};

void PutInt(Bytes& out, std::int32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
}

// Whole frames of `payload` each, about kStreamBytes in all.
Bytes Stream(const Bytes& payload, std::size_t* frames) {
  const std::size_t frame = 8 + payload.size();
  *frames = kStreamBytes / frame;
  Bytes out;
  out.reserve(*frames * frame);
  for (std::size_t i = 0; i < *frames; ++i) {
    PutInt(out, static_cast<std::int32_t>(4 + payload.size()));
    PutInt(out, static_cast<std::int32_t>(i % 1000) + 100);
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

// A ciphertext of exactly `size` bytes (a multiple of 8): the plaintext is
// one byte shorter, so PKCS #7 pads one byte.
Bytes Cipher(std::size_t size) {
  Bytes plain(size - 1);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
  Bytes c = Des::Encrypt(plain, kKey, kIv).value();
  if (c.size() != size) throw std::logic_error("unexpected ciphertext size");
  return c;
}

// The main thread's side: every record out in one batch, the payload taken
// by the handler and dropped, the records back in one batch.
std::size_t HandOver(Queue& queue, std::vector<Record*>& taken) {
  taken.clear();
  queue.DequeueAll(taken);
  std::size_t bytes = 0;
  for (Record* r : taken) {
    std::optional<Bytes> data = std::move(r->data);
    bytes += data ? data->size() : 0;
  }
  queue.Dispatched(taken.size(), bytes);
  Record::ReturnMany(taken);
  return bytes;
}

void RunSplitter(benchmark::State& state, bool needCode, const Bytes& payload) {
  std::size_t frames = 0;
  const Bytes stream = Stream(payload, &frames);
  ReassemblyBuffer buffer;
  buffer.Append(stream);
  Queue queue;
  std::vector<Record*> taken;
  taken.reserve(frames);
  for (auto _ : state) {
    // The frames are whole, so the splitter leaves the buffer as it was.
    buffer.SetFill(stream.size());
    ReadBuffer(buffer, kKey, kIv, needCode, queue);
    benchmark::DoNotOptimize(HandOver(queue, taken));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_Memmove(benchmark::State& state) {
  std::size_t frames = 0;
  const Bytes stream = Stream(Bytes(static_cast<std::size_t>(state.range(0)), 0x5A), &frames);
  Bytes target(stream.size());
  for (auto _ : state) {
    std::memmove(target.data(), stream.data(), stream.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void BM_Splitter(benchmark::State& state) {
  RunSplitter(state, false, Bytes(static_cast<std::size_t>(state.range(0)), 0x5A));
}

void BM_SplitterDes(benchmark::State& state) { RunSplitter(state, true, Cipher(static_cast<std::size_t>(state.range(0)))); }

// The same ciphertexts through OpenSSL directly: one context, keyed once,
// the IV reset per payload.
void BM_RawOpenSslDes(benchmark::State& state) {
  const Bytes cipher = Cipher(static_cast<std::size_t>(state.range(0)));
  std::size_t frames = 0;
  const Bytes stream = Stream(cipher, &frames);
  OSSL_LIB_CTX* lib = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(lib, "legacy");
  OSSL_PROVIDER* deflt = OSSL_PROVIDER_load(lib, "default");
  EVP_CIPHER* des = EVP_CIPHER_fetch(lib, "DES-CBC", nullptr);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  if (des == nullptr || ctx == nullptr || EVP_CipherInit_ex2(ctx, des, kKey.data(), kIv.data(), 0, nullptr) != 1) {
    state.SkipWithError("DES-CBC unavailable");
    return;
  }
  const std::size_t frame = 8 + cipher.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < frames; ++i) {
      const std::uint8_t* in = stream.data() + i * frame + 8;
      EVP_CipherInit_ex2(ctx, nullptr, nullptr, kIv.data(), 0, nullptr);
      Bytes out(cipher.size() + 8);
      int n = 0;
      int tail = 0;
      EVP_CipherUpdate(ctx, out.data(), &n, in, static_cast<int>(cipher.size()));
      EVP_CipherFinal_ex(ctx, out.data() + n, &tail);
      out.resize(static_cast<std::size_t>(n + tail));
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  EVP_CIPHER_CTX_free(ctx);
  EVP_CIPHER_free(des);
  OSSL_PROVIDER_unload(deflt);
  OSSL_PROVIDER_unload(legacy);
  OSSL_LIB_CTX_free(lib);
}

BENCHMARK(BM_Memmove)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_Splitter)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_RawOpenSslDes)->Arg(8)->Arg(64)->Arg(1024);
BENCHMARK(BM_SplitterDes)->Arg(8)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
