#pragma once
// A text cipher with the configured key and IV: DES-CBC with PKCS #7
// padding over the text's UTF-8 bytes, carried as Base64.
//
// _KEY and _IV are 8 arbitrary bytes each, read from the build settings
// ("DesKey", "DesIV") by the first call that needs them, on the main thread
// while an engine is current, and then kept for the process. A missing
// setting throws SettingsError from that call (and from every later one
// until the setting exists); there is no built-in key. Once read, every
// member is safe to call from any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vexora {

class DESHelper {
 public:
  using Bytes8 = std::array<std::uint8_t, 8>;

  // The references stay valid for the life of the process.
  static const Bytes8& _KEY();
  static const Bytes8& _IV();

  // Base64 (standard alphabet, padded) of the ciphertext of the text's bytes.
  static std::string DesEncrypt(std::string_view normalTxt);

  // The plaintext of a DesEncrypt text, read as UTF-8 (a leading UTF-8
  // byte-order mark is dropped, ill-formed bytes become U+FFFD). Every
  // "_%_" is first read as "/" and then every "-%-" as "#". Absent when the
  // result is not Base64. A text that is Base64 but not a ciphertext of this
  // key and IV (length, padding) throws std::runtime_error, after the
  // cipher has logged the reason.
  static std::optional<std::string> DesDecrypt(std::string_view securityTxt);

 private:
  friend struct DESHelperTestPeer;
  // Forgets the key and IV read so far, so that the next call reads them again.
  static void Forget();
};

}  // namespace vexora
