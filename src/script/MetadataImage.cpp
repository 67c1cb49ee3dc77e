/*
 * Writes, reads and compares binary descriptions of a script module's classes and members. An
 * image is a magic, a format version, the module's name and version, then the classes with their
 * members, closed by a SHA-256 digest of all bytes before it. Write and Read must agree on this
 * layout, with integers in little-endian order and names prefixed by a 16-bit length. Check
 * compares an image that has been read with the interface of the running module.
 */
#include "vexora/script/MetadataImage.h"

#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "vexora/script/ScriptBindings.h"

namespace vexora {
namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'V', 'X', 'M', 'I'};
constexpr std::size_t kDigestSize = 32;

using Digest = std::array<std::uint8_t, kDigestSize>;

bool Sha256(std::span<const std::uint8_t> data, Digest& out) {
  unsigned int size = 0;
  return EVP_Digest(data.data(), data.size(), out.data(), &size, EVP_sha256(), nullptr) == 1 && size == kDigestSize;
}

class Writer {
 public:
  void U8(std::uint8_t v) { bytes.push_back(v); }
  // Low byte first: 0x0102 is written as 02 01, whatever the byte order of the machine.
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) U8(static_cast<std::uint8_t>(v >> shift));
  }
  void Text(const std::string& text) {
    // The length field has 16 bits; a longer name would be cut to a wrong length and shift
    // everything after it.
    if (text.size() > std::numeric_limits<std::uint16_t>::max())
      throw std::length_error("metadata image: a name is longer than 65535 bytes");
    U16(static_cast<std::uint16_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> bytes;
};

// Reads the body; every read fails once past the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
  bool U8(std::uint8_t& v) {
    if (pos_ + 1 > data_.size()) return false;
    v = data_[pos_++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (pos_ + 2 > data_.size()) return false;
    v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (pos_ + 4 > data_.size()) return false;
    v = 0;
    // Starts at the highest byte, so 01 02 00 00 gives 0x201, which is 513.
    for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
    pos_ += 4;
    return true;
  }
  bool Text(std::string& out) {
    std::uint16_t size = 0;
    // An empty name is refused, so a text takes at least 3 bytes and a member, with its kind byte,
    // at least 4. The member count check in Read rests on this.
    if (!U16(size) || size == 0 || pos_ + size > data_.size()) return false;
    out.assign(reinterpret_cast<const char*>(data_.data() + pos_), size);
    pos_ += size;
    return true;
  }
  bool AtEnd() const { return pos_ == data_.size(); }
  // Cannot wrap below zero, because each read checks the length before it moves pos_.
  std::size_t remaining() const { return data_.size() - pos_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace

// Takes the module by value, so Normalise works on this copy and the caller's object keeps its
// order.
std::vector<std::uint8_t> MetadataImage::Write(ScriptModuleInterface module) {
  module.Normalise();
  Writer w;
  w.bytes.assign(kMagic.begin(), kMagic.end());
  w.U16(kFormatVersion);
  w.Text(module.name);
  w.U32(module.version);
  w.U32(static_cast<std::uint32_t>(module.classes.size()));
  for (const auto& c : module.classes) {
    w.Text(c.name);
    w.U32(static_cast<std::uint32_t>(c.members.size()));
    for (const auto& m : c.members) {
      w.U8(static_cast<std::uint8_t>(m.kind));
      w.Text(m.name);
    }
  }
  // The digest is computed before it is appended and so covers the header as well as the body.
  Digest digest{};
  if (!Sha256(w.bytes, digest)) throw std::runtime_error("metadata image: SHA-256 is not available");
  w.bytes.insert(w.bytes.end(), digest.begin(), digest.end());
  // A member of a local object is not moved by a plain return, so std::move spares a copy of the
  // image.
  return std::move(w.bytes);
}

std::optional<std::vector<std::uint8_t>> MetadataImage::FromBindings(std::string_view module) {
  auto description = ScriptBindings::Describe(module);
  if (!description) return std::nullopt;
  return Write(std::move(*description));
}

// Fills out only on OK; on a failure it keeps what the caller had in it.
LoadImageErrorCode MetadataImage::Read(std::span<const std::uint8_t> bytes, ScriptModuleInterface& out) {
  using Code = LoadImageErrorCode;
  constexpr std::size_t kHeader = kMagic.size() + 2;
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic.data(), kMagic.size()) != 0)
    return Code::BadImageFormat;
  // The version is judged before the digest, so an image in a newer format is reported as
  // unsupported even if the rest of its layout differs.
  const auto version = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
  if (version == 0) return Code::BadImageFormat;
  if (version > kFormatVersion) return Code::UnsupportedImageFormatVersion;
  // With a 6-byte header and a 32-byte digest, anything under 38 bytes is refused; this also keeps
  // the body at least as long as the header for subspan below.
  if (bytes.size() < kHeader + kDigestSize) return Code::BadImageFormat;

  const auto body = bytes.first(bytes.size() - kDigestSize);
  Digest digest{};
  if (!Sha256(body, digest) || std::memcmp(digest.data(), bytes.data() + body.size(), kDigestSize) != 0)
    return Code::BadImageFormat;

  Reader r(body.subspan(kHeader));
  ScriptModuleInterface module;
  std::uint32_t class_count = 0;
  if (!r.Text(module.name) || !r.U32(module.version) || !r.U32(class_count)) return Code::BadImageFormat;
  std::set<std::string> class_names;
  // Nothing is reserved from class_count, so a count beyond the data simply ends at the first read
  // that fails.
  for (std::uint32_t i = 0; i < class_count; ++i) {
    ScriptModuleInterface::Class c;
    std::uint32_t member_count = 0;
    // A member takes at least 4 bytes: a count beyond that is a lie.
    if (!r.Text(c.name) || !r.U32(member_count) || member_count > r.remaining() / 4) return Code::BadImageFormat;
    // Check looks members up by class and member name, so a repeated name would make the lookup
    // ambiguous.
    if (!class_names.insert(c.name).second) return Code::BadImageFormat;
    std::set<std::string> member_names;
    for (std::uint32_t k = 0; k < member_count; ++k) {
      std::uint8_t kind = 0;
      ScriptModuleInterface::Member m;
      // The range is tested on the raw byte, before the cast below turns it into a MemberKind.
      if (!r.U8(kind) || kind < 1 || kind > 4 || !r.Text(m.name)) return Code::BadImageFormat;
      if (!member_names.insert(m.name).second) return Code::BadImageFormat;
      m.kind = static_cast<ScriptModuleInterface::MemberKind>(kind);
      c.members.push_back(std::move(m));
    }
    module.classes.push_back(std::move(c));
  }
  // Leftover bytes mean that the counts and the data disagree, even though the digest matched.
  if (!r.AtEnd()) return Code::BadImageFormat;
  module.Normalise();
  out = std::move(module);
  return Code::OK;
}

LoadImageErrorCode MetadataImage::Check(const ScriptModuleInterface& image, const ScriptModuleInterface& running,
                                        HomologousImageMode mode) {
  using Code = LoadImageErrorCode;
  if (mode != HomologousImageMode::Consistent && mode != HomologousImageMode::SuperSet)
    return Code::InvalidHomologousMode;
  if (image.name != running.name || image.version != running.version) return Code::HomologousImageVersionMismatch;

  // Keyed by class and member name; the kind must agree.
  using Key = std::pair<std::string, std::string>;
  std::map<Key, ScriptModuleInterface::MemberKind> listed;
  for (const auto& c : image.classes)
    for (const auto& m : c.members) listed.emplace(Key{c.name, m.name}, m.kind);

  // A missing member is only noted here, so that a kind mismatch found later in the walk still
  // takes precedence.
  bool missing = false;
  std::size_t matched = 0;
  for (const auto& c : running.classes) {
    for (const auto& m : c.members) {
      auto it = listed.find(Key{c.name, m.name});
      if (it == listed.end()) {
        missing = true;
        continue;
      }
      if (it->second != m.kind) return Code::HomologousImageVersionMismatch;
      ++matched;
    }
  }
  if (missing) return Code::HomologousImageMissingMembers;
  // Here every running member has been matched, so a difference means that the image lists extra
  // ones. With 3 running and 4 listed, SuperSet passes and Consistent fails.
  if (mode == HomologousImageMode::Consistent && matched != listed.size()) return Code::HomologousImageVersionMismatch;
  return Code::OK;
}

}  // namespace vexora
