/*
 * Encrypts text to Base64 and decrypts it again with DES, using the key and IV from the build
 * settings. Both values are read on first use, kept in a mutex-guarded store and reused until
 * Forget clears them. Encryption goes from raw bytes through the cipher to Base64; decryption goes
 * the other way and ends in a UTF-8 decode that skips a byte order mark.
 */
#include "vexora/codec/DESHelper.h"

#include <mutex>
#include <stdexcept>
#include <vector>

#include "vexora/codec/Base64.h"
#include "vexora/codec/Des.h"
#include "vexora/codec/Utf8.h"
#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"

namespace vexora {
namespace {

struct Keys {
  std::mutex mutex;
  std::optional<DESHelper::Bytes8> key;
  std::optional<DESHelper::Bytes8> iv;
};

Keys& Shared() {
  static Keys keys;
  return keys;
}

using Reader = DESHelper::Bytes8 (BuildSettings::*)() const;

// A failed read leaves nothing behind, so the next call tries again.
const DESHelper::Bytes8& Read(std::optional<DESHelper::Bytes8> Keys::*slot, Reader reader) {
  Keys& keys = Shared();
  std::lock_guard lock(keys.mutex);
  // The member pointer selects the key or the IV, so both share one lock and one loading path.
  std::optional<DESHelper::Bytes8>& value = keys.*slot;
  if (!value) value = (Application::buildSettings().*reader)();
  return *value;
}

// Searches the source and not the result, so inserted text is not replaced again. The searched
// text must not be empty, or the search position would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

const DESHelper::Bytes8& DESHelper::_KEY() { return Read(&Keys::key, &BuildSettings::DesKey); }
const DESHelper::Bytes8& DESHelper::_IV() { return Read(&Keys::iv, &BuildSettings::DesIV); }

// Clears both values under one lock, so the next use reads the settings again.
void DESHelper::Forget() {
  Keys& keys = Shared();
  std::lock_guard lock(keys.mutex);
  keys.key.reset();
  keys.iv.reset();
}

std::string DESHelper::DesEncrypt(std::string_view normalTxt) {
  const Bytes8& key = _KEY();
  const Bytes8& iv = _IV();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(normalTxt.data());
  std::optional<std::vector<std::uint8_t>> cipher = Des::Encrypt({bytes, normalTxt.size()}, key, iv);
  if (!cipher) throw std::runtime_error("DesEncrypt: the DES cipher failed");
  return Base64::Encode(*cipher);
}

std::optional<std::string> DESHelper::DesDecrypt(std::string_view securityTxt) {
  // Both read first, so that a missing setting is reported whatever the text.
  const Bytes8& key = _KEY();
  const Bytes8& iv = _IV();
  // Undoes the substitutions in the incoming text before Base64 decoding. DesEncrypt does not
  // apply them: it returns plain Base64.
  const std::string base64 = ReplaceAll(ReplaceAll(securityTxt, "_%_", "/"), "-%-", "#");
  std::optional<std::vector<std::uint8_t>> cipher = Base64::Decode(base64);
  // Text that is not Base64 gives nullopt, whereas bytes the cipher rejects throw below; callers
  // have to handle both.
  if (!cipher) return std::nullopt;
  std::optional<std::vector<std::uint8_t>> plain = Des::Decrypt(*cipher, key, iv);
  if (!plain) throw std::runtime_error("DesDecrypt: the text is not a DES ciphertext of the configured key and IV");
  return Utf8::DecodeSkippingBom(*plain);
}

}  // namespace vexora
