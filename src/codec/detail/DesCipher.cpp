#include "codec/detail/DesCipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/crypto.h>
#include <openssl/provider.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "vexora/core/Logger.h"

namespace vexora::detail {
namespace {

// The most recent OpenSSL error of this thread as text, and the thread's
// error queue emptied so that stale entries never explain a later failure.
std::string TakeOpenSslError() {
  unsigned long code = 0;
  unsigned long last = 0;
  while ((code = ERR_get_error()) != 0) last = code;
  if (last == 0) return "no detail from OpenSSL";
  char text[256];
  ERR_error_string_n(last, text, sizeof text);
  return text;
}

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// A thread's cipher contexts (CBC each way, ECB for decryption), each keyed
// once: setting up a DES key schedule costs more than decrypting a short
// payload, and a network thread decrypts every frame with the same key. A
// payload then costs an IV reset (CBC) or nothing but its blocks (ECB).
// The key is kept to notice when another key is asked for.
struct ThreadContext {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx;
  const evp_cipher_st* cipher = nullptr;
  std::array<std::uint8_t, 8> key{};
  bool keyed = false;

  ~ThreadContext() { OPENSSL_cleanse(key.data(), key.size()); }
};

// Slots of a thread's contexts.
constexpr int kCbcDecrypt = 0;
constexpr int kCbcEncrypt = 1;
constexpr int kEcbDecrypt = 2;

ThreadContext& ContextFor(int slot) {
  thread_local ThreadContext contexts[3];
  return contexts[slot];
}

}  // namespace

EVP_CIPHER_CTX* DesCipher::KeyedContext(int slot, const evp_cipher_st* cipher, bool encrypt,
                                        std::span<const std::uint8_t> key,
                                        std::span<const std::uint8_t> iv) const {
  ThreadContext& tc = ContextFor(slot);
  const int enc = encrypt ? 1 : 0;
  if (tc.keyed && tc.cipher == cipher && std::equal(key.begin(), key.end(), tc.key.begin())) {
    // Same cipher and key: at most the chaining state starts again.
    if (iv.empty() || EVP_CipherInit_ex2(tc.ctx.get(), nullptr, nullptr, iv.data(), enc, nullptr) == 1) {
      return tc.ctx.get();
    }
    tc.keyed = false;
    return nullptr;
  }
  tc.keyed = false;
  if (!tc.ctx) tc.ctx.reset(EVP_CIPHER_CTX_new());
  if (!tc.ctx || EVP_CipherInit_ex2(tc.ctx.get(), cipher, key.data(), iv.empty() ? nullptr : iv.data(), enc,
                                    nullptr) != 1) {
    return nullptr;
  }
  // Block decryption only: the caller chains and checks the padding.
  if (iv.empty()) EVP_CIPHER_CTX_set_padding(tc.ctx.get(), 0);
  std::copy(key.begin(), key.end(), tc.key.begin());
  tc.cipher = cipher;
  tc.keyed = true;
  return tc.ctx.get();
}

std::optional<std::vector<std::uint8_t>> DesCipher::DecryptCbcByBlocks(std::span<const std::uint8_t> in,
                                                                       std::span<const std::uint8_t> key,
                                                                       std::span<const std::uint8_t> iv) const {
  auto fail = [](std::string_view reason) -> std::optional<std::vector<std::uint8_t>> {
    std::string line("DES decryption failed: ");
    line += reason;
    Logger::Error(line);
    return std::nullopt;
  };
  EVP_CIPHER_CTX* const ctx = KeyedContext(kEcbDecrypt, ecb_, false, key, {});
  if (ctx == nullptr) return fail("cannot set up the cipher (" + TakeOpenSslError() + ")");
  std::vector<std::uint8_t> out(in.size());
  constexpr std::size_t kPiece = std::size_t{1} << 30;  // EVP takes int lengths
  for (std::size_t done = 0; done < in.size();) {
    const std::size_t n = std::min(kPiece, in.size() - done);
    int produced = 0;
    if (EVP_CipherUpdate(ctx, out.data() + done, &produced, in.data() + done, static_cast<int>(n)) != 1 ||
        static_cast<std::size_t>(produced) != n) {
      ContextFor(kEcbDecrypt).keyed = false;
      return fail("the cipher rejected the input (" + TakeOpenSslError() + ")");
    }
    done += n;
  }
  // P[i] = D(C[i]) xor C[i-1], with C[-1] the IV.
  const std::uint8_t* previous = iv.data();
  for (std::size_t at = 0; at < out.size(); at += 8) {
    for (std::size_t j = 0; j < 8; ++j) out[at + j] ^= previous[j];
    previous = in.data() + at;
  }
  // PKCS #7: the last byte n, 1 to 8, repeated n times.
  const std::uint8_t pad = out.back();
  bool padded = pad >= 1 && pad <= 8;
  for (std::size_t j = 1; padded && j <= pad; ++j) padded = out[out.size() - j] == pad;
  if (!padded) return fail("bad padding");
  out.resize(out.size() - pad);
  return out;
}

DesCipher::DesCipher(const char* legacy_provider) {
  libctx_ = OSSL_LIB_CTX_new();
  if (libctx_ == nullptr) {
    error_ = "DES-CBC is unavailable: cannot create an OpenSSL library context (" + TakeOpenSslError() + ")";
    return;
  }
  legacy_ = OSSL_PROVIDER_load(libctx_, legacy_provider);
  if (legacy_ == nullptr) {
    error_ = std::string("DES-CBC is unavailable: OpenSSL provider \"") + legacy_provider +
             "\" could not be loaded (" + TakeOpenSslError() + ")";
    return;
  }
  default_ = OSSL_PROVIDER_load(libctx_, "default");
  if (default_ == nullptr) {
    error_ = "DES-CBC is unavailable: OpenSSL provider \"default\" could not be loaded (" +
             TakeOpenSslError() + ")";
    return;
  }
  cipher_ = EVP_CIPHER_fetch(libctx_, "DES-CBC", nullptr);
  if (cipher_ == nullptr) {
    error_ = "DES-CBC is unavailable: OpenSSL cannot fetch it (" + TakeOpenSslError() + ")";
    return;
  }
  // Optional: without it, decryption takes the CBC path like encryption.
  ecb_ = EVP_CIPHER_fetch(libctx_, "DES-ECB", nullptr);
  if (ecb_ == nullptr) TakeOpenSslError();
}

DesCipher::~DesCipher() {
  EVP_CIPHER_free(ecb_);
  EVP_CIPHER_free(cipher_);
  if (default_ != nullptr) OSSL_PROVIDER_unload(default_);
  if (legacy_ != nullptr) OSSL_PROVIDER_unload(legacy_);
  OSSL_LIB_CTX_free(libctx_);
}

const DesCipher& DesCipher::Shared() {
  static const DesCipher* const shared = new DesCipher();
  return *shared;
}

std::optional<std::vector<std::uint8_t>> DesCipher::Run(bool encrypt, std::span<const std::uint8_t> in,
                                                        std::span<const std::uint8_t> key,
                                                        std::span<const std::uint8_t> iv) const {
  const std::string_view what = encrypt ? "DES encryption failed: " : "DES decryption failed: ";
  auto fail = [&](std::string_view reason) -> std::optional<std::vector<std::uint8_t>> {
    std::string line(what);
    line += reason;
    Logger::Error(line);
    return std::nullopt;
  };
  if (!ok()) return fail(error_);
  if (key.size() != 8) return fail("the key must be 8 bytes, got " + std::to_string(key.size()));
  if (iv.size() != 8) return fail("the IV must be 8 bytes, got " + std::to_string(iv.size()));
  if (!encrypt && (in.empty() || in.size() % 8 != 0)) {
    return fail("the ciphertext length " + std::to_string(in.size()) + " is not a non-zero multiple of 8");
  }

  // Only the process-wide instance, which is never destroyed, lends its
  // cipher to the long-lived per-thread contexts; any other instance (tests
  // make some) uses a context of its own for the call.
  const bool shared = this == &Shared();
  if (shared && !encrypt && ecb_ != nullptr) return DecryptCbcByBlocks(in, key, iv);
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> own;
  EVP_CIPHER_CTX* ctx = nullptr;
  const int slot = encrypt ? kCbcEncrypt : kCbcDecrypt;
  if (shared) {
    ctx = KeyedContext(slot, cipher_, encrypt, key, iv);
  } else {
    own.reset(EVP_CIPHER_CTX_new());
    if (own && EVP_CipherInit_ex2(own.get(), cipher_, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1) {
      ctx = own.get();
    }
  }
  if (ctx == nullptr) return fail("cannot set up the cipher (" + TakeOpenSslError() + ")");
  // After a failed run the context is keyed afresh next time.
  auto failRun = [&](std::string_view reason) {
    if (shared) ContextFor(slot).keyed = false;
    return fail(reason);
  };
  // Padding grows the output by at most one block.
  std::vector<std::uint8_t> out(in.size() + 8);
  std::size_t written = 0;
  std::size_t done = 0;
  // EVP takes int lengths; feed larger inputs in pieces (a multiple of the block).
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  while (done < in.size()) {
    const std::size_t n = std::min(kPiece, in.size() - done);
    int produced = 0;
    if (EVP_CipherUpdate(ctx, out.data() + written, &produced, in.data() + done, static_cast<int>(n)) != 1) {
      return failRun("the cipher rejected the input (" + TakeOpenSslError() + ")");
    }
    written += static_cast<std::size_t>(produced);
    done += n;
  }
  int produced = 0;
  if (EVP_CipherFinal_ex(ctx, out.data() + written, &produced) != 1) {
    TakeOpenSslError();
    return failRun(encrypt ? std::string("cannot finish the last block") : std::string("bad padding"));
  }
  written += static_cast<std::size_t>(produced);
  out.resize(written);
  return out;
}

}  // namespace vexora::detail
