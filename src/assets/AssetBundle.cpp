/*
 * Reads asset bundles, which are zip archives with a JSON index. Loading from memory and from a
 * mapped file both end in Finish, which opens the archive and checks the index before a bundle
 * object exists. Lookups use lower-case paths; an asset is decoded on first request and kept, so
 * later requests get the same object. The bundle owns its decoded objects until Unload, which
 * destroys them or hands them on, and after which lookups find nothing.
 */
#include "vexora/assets/AssetBundle.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "assets/detail/AsciiCase.h"
#include "assets/detail/Crc32.h"
#include "assets/detail/KeptAssets.h"
#include "vexora/assets/AssetTypeTable.h"
#include "vexora/core/JsonBounds.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

// Entries larger than this are refused rather than allocated.
constexpr zip_uint64_t kMaxEntrySize = 1ull << 30;
// Deflate cannot expand data by more than about 1032 to 1, so an entry that
// states more than this many times its bundle's size is lying.
constexpr zip_uint64_t kMaxExpansion = 1032;
// An entry's buffer grows with the data actually read, from at most this.
constexpr std::size_t kFirstReserve = 1u << 20;
constexpr std::size_t kReadChunk = 64u << 10;
constexpr int kIndexFormat = 1;

// One checked entry of the index. Its position in `records` is also its position in `decoded` and
// the value stored in `byPath`.
struct Record {
  std::string path;  // lower case
  std::string name;
  std::string type;
  std::string json;  // the whole index record
};

}  // namespace

// Owns the bundle's bytes, the archive opened over them and the decoded assets. The archive reads
// directly from `data`, so the bytes must outlive it.
struct AssetBundle::Impl {
  // The file's bytes: on the heap (LoadFromMemory) or mapped from the file
  // (LoadFromFile), which keeps them out of the process's own memory.
  std::vector<std::uint8_t> bytes;
  // Stays null when the bytes are on the heap, and Close then has nothing to unmap.
  void* mapped = nullptr;
  std::size_t mappedLength = 0;
  const std::uint8_t* data = nullptr;
  std::size_t length = 0;
  zip_t* archive = nullptr;
  std::string name;
  std::string prefix;  // lower-case name and "/"
  mutable std::optional<std::uint32_t> crc;  // taken on first use
  // Kept apart from `length`, which Close sets to zero, so the size can still be asked for after
  // an unload.
  std::int64_t size = 0;
  std::vector<Record> records;
  std::unordered_map<std::string, std::size_t> byPath;
  // A cell stays empty until its asset decodes. A failure leaves it empty, so the next request
  // tries again.
  std::vector<std::optional<DecodedAsset>> decoded;
  bool loaded = true;

  ~Impl() { Close(); }

  // The archive goes first because it reads from the memory released after it. Resetting the
  // pointers makes a second call harmless, which happens when the destructor runs after Unload.
  void Close() {
    if (archive) zip_discard(archive);  // frees its source too
    archive = nullptr;
    if (mapped) ::munmap(mapped, mappedLength);
    mapped = nullptr;
    mappedLength = 0;
    data = nullptr;
    length = 0;
    bytes.clear();
    bytes.shrink_to_fit();
  }

  // Throws std::runtime_error with the reason.
  std::vector<std::uint8_t> ReadEntry(zip_int64_t index, std::string_view what) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      throw std::runtime_error("cannot read entry '" + std::string(what) + "': " + zip_strerror(archive));
    if (st.size > kMaxEntrySize) throw std::runtime_error("entry '" + std::string(what) + "' is too large");
    // A bundle of 1000 bytes may state at most 1,032,000 bytes for an entry. The floor of 64 gives
    // very small bundles a limit of 66,048.
    if (st.size > std::max<zip_uint64_t>(length, 64) * kMaxExpansion)
      throw std::runtime_error("entry '" + std::string(what) + "' states " + std::to_string(st.size) +
                               " bytes, more than a bundle of " + std::to_string(length) + " bytes can hold");
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
    if (!file) throw std::runtime_error("cannot open entry '" + std::string(what) + "': " + zip_strerror(archive));
    const auto stated = static_cast<std::size_t>(st.size);
    // Never allocated ahead of the data: a stated size is only a claim.
    std::vector<std::uint8_t> out;
    out.reserve(std::min(stated, kFirstReserve));
    std::string failure;
    std::uint8_t chunk[kReadChunk];
    // `out` never grows past `stated`, so the subtraction below cannot wrap and the room is at
    // least 1. For a stated size of 5 the first read asks for 6 bytes: if 5 arrive, the next read
    // asks for 1 and gets 0 at the end, while a sixth byte is refused before it is stored.
    while (true) {
      // One byte of room beyond the stated size catches entries that are
      // longer than their header says; reaching the end checks the CRC.
      zip_uint64_t room = std::min<zip_uint64_t>(kReadChunk, stated - out.size() + 1);
      zip_int64_t n = zip_fread(file, chunk, room);
      if (n < 0) {
        failure = zip_file_strerror(file);
        break;
      }
      if (n == 0) break;
      if (out.size() + static_cast<std::size_t>(n) > stated) {
        failure = "more data than the entry's stated size";
        break;
      }
      out.insert(out.end(), chunk, chunk + n);
    }
    zip_fclose(file);
    // An entry that ends early is refused as well, so the caller gets exactly the stated number of
    // bytes or an exception.
    if (failure.empty() && out.size() != stated) failure = "less data than the entry's stated size";
    if (!failure.empty()) throw std::runtime_error("entry '" + std::string(what) + "' is corrupt: " + failure);
    return out;
  }

  // Throws std::runtime_error with the reason.
  void ParseIndex(const std::vector<std::uint8_t>& text) {
    // Fills the name, prefix and records while it checks them, so a throw leaves them half filled.
    // That does no harm, as Finish then drops the whole Impl.
    Impl& impl = *this;
    nlohmann::json doc;
    try {
      doc = ParseJsonBounded<nlohmann::json>(
          std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error(std::string("its index is not JSON: ") + e.what());
    }
    auto bad = [](const std::string& what) { return std::runtime_error("bad index: " + what); };
    if (!doc.is_object()) throw bad("not an object");
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer()) throw bad("no format number");
    // Compared as a JSON number: get<int>() would wrap a huge one onto 1.
    if (*format != kIndexFormat)
      throw bad("format " + format->dump() + " is not supported (this reader knows " + std::to_string(kIndexFormat) + ")");
    auto bundle = doc.find("bundle");
    if (bundle == doc.end() || !bundle->is_string() || bundle->get<std::string>().empty()) throw bad("no bundle name");
    impl.name = bundle->get<std::string>();
    // A bundle called "UI" gets the prefix "ui/", which Find puts in front of short names.
    impl.prefix = detail::AsciiLower(impl.name) + "/";
    auto assets = doc.find("assets");
    if (assets == doc.end() || !assets->is_array()) throw bad("no asset list");
    for (std::size_t i = 0; i < assets->size(); ++i) {
      const auto& a = (*assets)[i];
      std::string where = "asset " + std::to_string(i);
      if (!a.is_object()) throw bad(where + " is not an object");
      auto path = a.find("path");
      if (path == a.end() || !path->is_string() || path->get<std::string>().empty()) throw bad(where + " has no path");
      auto type = a.find("type");
      if (type == a.end() || !type->is_string() || type->get<std::string>().empty()) throw bad(where + " has no type");
      Record r;
      r.path = path->get<std::string>();
      // Find lowers each lookup name before searching, so a path with capitals could never be
      // found.
      if (r.path != detail::AsciiLower(r.path)) throw bad("path '" + r.path + "' is not in lower case");
      r.type = type->get<std::string>();
      if (auto n = a.find("name"); n != a.end()) {
        if (!n->is_string()) throw bad("the name of '" + r.path + "' is not a text");
        r.name = n->get<std::string>();
      } else {
        // Takes the part after the last slash: "ui/icon.png" gives "icon.png". Without a slash
        // rfind returns npos, and npos + 1 wraps to 0, which keeps the whole path.
        r.name = r.path.substr(r.path.rfind('/') + 1);
      }
      // Only the kind of value is checked here. The contents travel to the decoder inside the
      // record's JSON text.
      if (auto s = a.find("subAssets"); s != a.end() && !s->is_array())
        throw bad("the sub-assets of '" + r.path + "' are not a list");
      // Looking for each entry now makes an incomplete bundle fail as it loads, not later at the
      // first request for the asset.
      if (zip_name_locate(impl.archive, r.path.c_str(), 0) < 0) throw bad("entry '" + r.path + "' is missing");
      r.json = a.dump();
      // Must run before the push_back: the current size is the position the new record is about to
      // take.
      if (!impl.byPath.emplace(r.path, impl.records.size()).second) throw bad("path '" + r.path + "' is listed twice");
      impl.records.push_back(std::move(r));
    }
    // One cell for each record, which Decode relies on. The vector is not resized again before
    // Unload clears it, so pointers to decoded assets stay valid until then.
    impl.decoded.resize(impl.records.size());
  }

  // The record a lookup name stands for, or nullptr.
  const std::size_t* Find(std::string_view lookup) const {
    if (!loaded) return nullptr;
    // Tries the name as a full path first, then with the bundle's prefix: in bundle "UI",
    // "Icon.png" finds "ui/icon.png".
    std::string key = detail::AsciiLower(lookup);
    if (auto it = byPath.find(key); it != byPath.end()) return &it->second;
    // A name that already has the prefix is not given a second one, so "ui/icon.png" does not go
    // on to try "ui/ui/icon.png".
    if (key.compare(0, prefix.size(), prefix) != 0) {
      if (auto it = byPath.find(prefix + key); it != byPath.end()) return &it->second;
    }
    return nullptr;
  }

  // The decoded asset, or nullptr when it cannot be decoded (logged).
  DecodedAsset* Decode(std::size_t i) {
    if (decoded[i]) return &*decoded[i];
    const Record& r = records[i];
    try {
      zip_int64_t entry = zip_name_locate(archive, r.path.c_str(), 0);
      if (entry < 0) throw std::runtime_error("its entry is missing");
      std::vector<std::uint8_t> data = ReadEntry(entry, r.path);
      AssetSource source{r.path, r.name, r.type, data, r.json};
      DecodedAsset asset = AssetTypeTable::Decode(source);
      // The index name only fills a gap; a name set by the decoder stays.
      if (asset.asset->name().empty()) asset.asset->SetName(r.name);
      decoded[i] = std::move(asset);
      return &*decoded[i];
    } catch (const std::exception& e) {
      Logger::Error("AssetBundle '" + name + "': cannot load " + r.type + " '" + r.path + "': " + e.what());
      return nullptr;
    }
  }
};

// Shared end of both loads. It takes over the Impl, so on each failure path the Impl's destructor
// closes the archive and releases or unmaps the bytes. Failure gives nullptr, with the reason in
// `error` if the caller passed one.
std::shared_ptr<AssetBundle> AssetBundle::Finish(std::unique_ptr<Impl> impl, std::string* error) {
  auto fail = [&](std::string text) -> std::shared_ptr<AssetBundle> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  impl->size = static_cast<std::int64_t>(impl->length);
  zip_error_t zerr;
  zip_error_init(&zerr);
  // The 0 tells libzip not to free the buffer. It is not copied either, so it has to stay in place
  // while the archive is open.
  zip_source_t* source = zip_source_buffer_create(impl->data, impl->length, 0, &zerr);
  if (source) {
    impl->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    // An opened archive takes over its source. Only after a failed open does the source still have
    // to be freed here.
    if (!impl->archive) zip_source_free(source);
  }
  if (!impl->archive) {
    // Copied before zip_error_fini, which may free the text.
    std::string reason = zip_error_strerror(&zerr);
    zip_error_fini(&zerr);
    return fail("not a bundle: " + reason);
  }
  zip_error_fini(&zerr);

  try {
    zip_int64_t index = zip_name_locate(impl->archive, std::string(kIndexEntry).c_str(), 0);
    if (index < 0) throw std::runtime_error("it has no " + std::string(kIndexEntry));
    impl->ParseIndex(impl->ReadEntry(index, kIndexEntry));
  } catch (const std::exception& e) {
    return fail(std::string("not a bundle: ") + e.what());
  }
  return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(impl)));
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    if (error) *error = "not a bundle: no data";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // Taken after the move, from the vector that now owns the buffer.
  impl->data = impl->bytes.data();
  impl->length = impl->bytes.size();
  return Finish(std::move(impl), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& path, std::string* error) {
  auto fail = [&](std::string text) -> std::shared_ptr<AssetBundle> {
    if (error) *error = std::move(text);
    return nullptr;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int e = errno;
    ::close(fd);
    return fail("cannot read " + path.string() + ": " + (S_ISREG(info.st_mode) ? std::strerror(e) : "not a file"));
  }
  // mmap refuses a length of zero, so an empty file gets its own message here.
  if (info.st_size == 0) {
    ::close(fd);
    return fail("not a bundle: no data");
  }
  auto length = static_cast<std::size_t>(info.st_size);
  // The cache replaces files by renaming, never in place, so the mapping
  // stays whole for as long as the bundle lives.
  void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  // Saved because close may change errno. The mapping itself does not need the descriptor to stay
  // open.
  int e = errno;
  ::close(fd);
  if (mapped == MAP_FAILED) return fail("cannot map " + path.string() + ": " + std::strerror(e));
  auto impl = std::make_unique<Impl>();
  // From here on the Impl unmaps the file, also when Finish fails.
  impl->mapped = mapped;
  impl->mappedLength = length;
  impl->data = static_cast<const std::uint8_t*>(mapped);
  impl->length = length;
  return Finish(std::move(impl), error);
}

std::uint32_t AssetBundle::ComputeCrc(std::span<const std::uint8_t> bytes) { return detail::Crc32(bytes); }

AssetBundle::AssetBundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Works like Unload(false): objects already handed out outlive the bundle.
AssetBundle::~AssetBundle() {
  if (impl_->loaded) Unload(false);
}

const std::string& AssetBundle::name() const { return impl_->name; }
// Sums all bytes on the first call and keeps the result, so a value taken before Unload can still
// be read after it.
std::uint32_t AssetBundle::crc() const {
  if (!impl_->crc) impl_->crc = detail::Crc32(std::span<const std::uint8_t>(impl_->data, impl_->length));
  return impl_->crc.value_or(0);
}
std::int64_t AssetBundle::size() const { return impl_->size; }
bool AssetBundle::isLoaded() const { return impl_->loaded; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  if (!impl_->loaded) return names;
  names.reserve(impl_->records.size());
  for (const Record& r : impl_->records) names.push_back(r.path);
  return names;
}

bool AssetBundle::Contains(std::string_view name) const { return impl_->Find(name) != nullptr; }

// Tries the main asset first and then its sub-assets in order, so one path can answer for several
// types. An unknown name, a failed decode or no object of the type gives nullptr. The caller does
// not own the result.
Object* AssetBundle::LoadAsset(std::string_view name, const AssetType& type) {
  const std::size_t* i = impl_->Find(name);
  if (!i) return nullptr;
  DecodedAsset* asset = impl_->Decode(*i);
  if (!asset) return nullptr;
  if (type.Matches(asset->asset.get())) return asset->asset.get();
  for (auto& sub : asset->subAssets)
    if (type.Matches(sub.get())) return sub.get();
  return nullptr;
}

// Finds the asset as LoadAsset does, but gathers each match, with the main asset ahead of its
// sub-assets. Where LoadAsset returns nullptr, this returns an empty list.
std::vector<Object*> AssetBundle::LoadAssetWithSubAssets(std::string_view name, const AssetType& type) {
  std::vector<Object*> out;
  const std::size_t* i = impl_->Find(name);
  if (!i) return out;
  DecodedAsset* asset = impl_->Decode(*i);
  if (!asset) return out;
  if (type.Matches(asset->asset.get())) out.push_back(asset->asset.get());
  for (auto& sub : asset->subAssets)
    if (type.Matches(sub.get())) out.push_back(sub.get());
  return out;
}

// Decodes whatever is not decoded yet, in index order. An asset that fails is logged by Decode and
// skipped, so the others still load.
std::vector<Object*> AssetBundle::LoadAllAssets(const AssetType& type) {
  std::vector<Object*> out;
  if (!impl_->loaded) return out;
  for (std::size_t i = 0; i < impl_->records.size(); ++i) {
    DecodedAsset* asset = impl_->Decode(i);
    if (!asset) continue;
    if (type.Matches(asset->asset.get())) out.push_back(asset->asset.get());
    for (auto& sub : asset->subAssets)
      if (type.Matches(sub.get())) out.push_back(sub.get());
  }
  return out;
}

// The flag is cleared first, so lookups fail from then on and a second call returns at once,
// whatever its argument.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  Impl& impl = *impl_;
  if (!impl.loaded) return;
  impl.loaded = false;
  // Collects ownership of the decoded objects before `decoded` is cleared, which would otherwise
  // destroy them even when they are to be kept.
  std::vector<std::unique_ptr<Object>> objects;
  for (auto& d : impl.decoded) {
    if (!d) continue;
    for (auto& sub : d->subAssets) objects.push_back(std::move(sub));
    objects.push_back(std::move(d->asset));
  }
  impl.decoded.clear();
  impl.byPath.clear();
  impl.records.clear();
  impl.Close();
  // Destroying an object clears its anchor, so every Ref to it reads absent.
  if (unloadAllLoadedObjects) {
    objects.clear();
  } else if (!objects.empty()) {
    // Passes ownership on, so pointers that callers still hold stay valid without the bundle.
    detail::KeepAssets(std::move(objects));
  }
}

}  // namespace vexora
