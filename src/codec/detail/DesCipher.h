#pragma once
// The OpenSSL side of Des: a private library context holding the legacy and
// default providers and the fetched DES-CBC cipher. Immutable after
// construction, so one instance is shared by all threads; each thread keeps
// its own keyed cipher contexts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct ossl_lib_ctx_st;
struct ossl_provider_st;
struct evp_cipher_st;
struct evp_cipher_ctx_st;

namespace vexora::detail {

class DesCipher {
 public:
  // Loads `legacy_provider` (OpenSSL's "legacy" in production; tests pass a
  // name that does not exist to exercise the failure path) and "default".
  // Never throws: a failure leaves ok() false and the reason in error().
  explicit DesCipher(const char* legacy_provider = "legacy");
  ~DesCipher();
  DesCipher(const DesCipher&) = delete;
  DesCipher& operator=(const DesCipher&) = delete;

  bool ok() const { return cipher_ != nullptr; }
  // Why the cipher is unavailable; empty when ok().
  const std::string& error() const { return error_; }

  // One independent CBC run from `iv`. Logs and returns absent on failure.
  std::optional<std::vector<std::uint8_t>> Run(bool encrypt, std::span<const std::uint8_t> in,
                                               std::span<const std::uint8_t> key,
                                               std::span<const std::uint8_t> iv) const;

  // The process-wide instance, created on first call (thread-safe) and never
  // destroyed, so that a network thread still decrypting while the process
  // exits never meets a freed context.
  static const DesCipher& Shared();

 private:
  // This thread's context in `slot` for `cipher` and `encrypt`, keyed with
  // `key` (re-keyed only when the key changes) and started from `iv`; with
  // no IV, a block cipher without padding. Null on failure.
  evp_cipher_ctx_st* KeyedContext(int slot, const evp_cipher_st* cipher, bool encrypt,
                                  std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) const;
  // CBC decryption over this thread's keyed ECB context: the context holds
  // no chaining state, so a payload costs only its blocks; the IV, the
  // chaining and the padding check are done here. `in` is a non-zero
  // multiple of 8 bytes.
  std::optional<std::vector<std::uint8_t>> DecryptCbcByBlocks(std::span<const std::uint8_t> in,
                                                              std::span<const std::uint8_t> key,
                                                              std::span<const std::uint8_t> iv) const;

  ossl_lib_ctx_st* libctx_ = nullptr;
  ossl_provider_st* legacy_ = nullptr;
  ossl_provider_st* default_ = nullptr;
  evp_cipher_st* cipher_ = nullptr;
  evp_cipher_st* ecb_ = nullptr;
  std::string error_;
};

}  // namespace vexora::detail
