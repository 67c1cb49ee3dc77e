/*
 * Keeps bundles on disk as one folder per bundle name, holding one file per version hash. A store
 * runs BeginStore, writes to the returned descriptor, then calls CommitStore, which renames the
 * temporary file to its final name, or AbandonStore, which deletes it; Store does all of this for
 * bytes already in memory. Lookups match final names, so a store still being written is not found.
 * Renames are made durable by SyncFolders, which flushes the folders gathered in unsynced_.
 */
#include "vexora/assets/BundleCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "assets/detail/CacheWriteHook.h"
#include "assets/detail/WriteAll.h"
#include "vexora/core/Logger.h"

namespace vexora {
namespace {

namespace fs = std::filesystem;
using detail::CacheWriteStep;
using detail::RunCacheWriteHook;
using detail::WriteAll;

constexpr std::string_view kSuffix = ".bundle";
constexpr std::string_view kTempPrefix = ".tmp-";

std::string FileName(const Hash128& hash) { return hash.ToString() + std::string(kSuffix); }

std::string Errno(int error) { return std::strerror(error); }

// fsync needs a descriptor, so the path is opened just for that. error must not be null, as both
// failures write to it.
bool SyncPath(const fs::path& path, int flags, std::string* error) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path.string() + ": " + Errno(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0;
  if (!ok) *error = "cannot sync " + path.string() + ": " + Errno(errno);
  ::close(fd);
  return ok;
}


}  // namespace

BundleCache::BundleCache(fs::path folder) : folder_(std::move(folder)) {
  if (ready()) RemoveLeftovers();
}

bool BundleCache::ready() {
  // ready_ holds the last answer, but the folder is looked at again on each call, so one deleted
  // while running is created anew. Failing after an earlier success is logged as the folder being
  // gone, later failures as being unable to create it.
  if (ready_) {
    std::error_code ec;
    if (fs::is_directory(folder_, ec)) return true;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  bool isDir = fs::is_directory(folder_, ec);
  if (!isDir && ready_) Logger::Error("BundleCache: the cache folder " + folder_.string() + " is gone");
  if (!isDir && !ready_) Logger::Error("BundleCache: cannot create the cache folder " + folder_.string() + ": " +
                                       (ec ? ec.message() : std::string("not a folder")));
  ready_ = isDir;
  return ready_;
}

std::vector<fs::path> BundleCache::GetAllCachePaths() {
  if (!ready()) return {};
  return {folder_};
}

bool BundleCache::IsSafeName(std::string_view name, std::string* error) {
  auto refuse = [&](const char* reason) {
    if (error) *error = reason;
    return false;
  };
  // An empty name or "." would resolve to the cache folder itself, and ".." to its parent.
  if (name.empty()) return refuse("the name is empty");
  if (name == "." || name == "..") return refuse("the name is a folder reference");
  // unsigned char matters: where plain char is signed, UTF-8 bytes from 0x80 up would be negative
  // and count as control characters.
  for (unsigned char c : name) {
    if (c == '/' || c == '\\') return refuse("the name holds a path separator");
    if (c < 0x20 || c == 0x7f) return refuse("the name holds a control character");
  }
  return true;
}

bool BundleCache::CheckName(std::string_view name, std::string_view operation) const {
  std::string reason;
  if (IsSafeName(name, &reason)) return true;
  std::string shown;
  // Control bytes are shown as hex so that a name cannot break up the log line: a newline, 0x0a,
  // becomes \x0a, from kHex[0] and kHex[10].
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += "\\x";
      shown += kHex[c >> 4];
      shown += kHex[c & 0xf];
    } else {
      shown += static_cast<char>(c);
    }
  }
  Logger::Error("BundleCache: " + std::string(operation) + " refused for bundle name \"" + shown + "\": " + reason);
  return false;
}

bool BundleCache::IsCached(std::string_view name, const Hash128& hash) const {
  return GetCachedPath(name, hash).has_value();
}

std::optional<fs::path> BundleCache::GetCachedPath(std::string_view name, const Hash128& hash) const {
  if (!CheckName(name, "lookup") || !hash.isValid()) return std::nullopt;
  fs::path path = folder_ / fs::path(std::string(name)) / FileName(hash);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

std::vector<Hash128> BundleCache::GetCachedVersions(std::string_view name) const {
  std::vector<Hash128> versions;
  if (!CheckName(name, "lookup")) return versions;
  std::error_code ec;
  for (fs::directory_iterator it(folder_ / fs::path(std::string(name)), ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    // 32 hash characters and the 7 of .bundle make 39; temporary files are skipped because they
    // lack the suffix.
    if (file.size() != 32 + kSuffix.size() || !file.ends_with(kSuffix)) continue;
    // The parsed hash is formatted again and compared, so a file spelled differently from what
    // FileName writes is left out; a path built from the hash would not give that name.
    if (auto hash = Hash128::TryParse(std::string_view(file).substr(0, 32)); hash && file == FileName(*hash))
      versions.push_back(*hash);
  }
  std::sort(versions.begin(), versions.end());
  return versions;
}

bool BundleCache::Store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes) {
  std::optional<PendingStore> pending = BeginStore(name, hash);
  if (!pending) return false;
  // Written in two parts so the hook can run with half of the data written: 5 bytes go as 2 and 3,
  // and 0 bytes as two empty writes.
  std::size_t half = bytes.size() / 2;
  bool ok = WriteAll(pending->fd, bytes.data(), half);
  if (ok) RunCacheWriteHook(CacheWriteStep::PartWritten);
  ok = ok && WriteAll(pending->fd, bytes.data() + half, bytes.size() - half);
  if (!ok) {
    // Saved first, because building the log message may change errno.
    int e = errno;
    Logger::Error("BundleCache: cannot store bundle '" + std::string(name) + "' (" + hash.ToString() +
                  "): cannot write " + pending->temp.string() + ": " + Errno(e));
    AbandonStore(*pending);
    return false;
  }
  RunCacheWriteHook(CacheWriteStep::Written);
  return CommitStore(*pending);
}

std::optional<BundleCache::PendingStore> BundleCache::BeginStore(std::string_view name, const Hash128& hash,
                                                                 std::string* error) {
  auto fail = [&](std::string text) -> std::optional<PendingStore> {
    text = "cannot store bundle '" + std::string(name) + "' (" + hash.ToString() + "): " + text;
    Logger::Error("BundleCache: " + text);
    if (error) *error = std::move(text);
    return std::nullopt;
  };
  if (!CheckName(name, "store")) {  // logged there
    if (error) *error = "the bundle name \"" + std::string(name) + "\" is not a safe file name";
    return std::nullopt;
  }
  if (!hash.isValid()) return fail("the hash is zero");
  if (!ready()) return fail("the cache folder " + folder_.string() + " is not there");
  const fs::path dir = folder_ / fs::path(std::string(name));
  std::error_code ec;
  // create_directory returns true only when it made the folder; the cache folder then has a new
  // entry that SyncFolders must flush.
  if (fs::create_directory(dir, ec)) unsynced_.insert(folder_);
  if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
  // The temporary file sits in the target's own folder, so the later rename stays within one
  // directory. Process id and counter keep names apart: process 812 with counter 3 gives .tmp-,
  // the hash, then -812-3. O_EXCL makes open fail if that name exists already.
  PendingStore pending{std::string(name), hash,
                       dir / (std::string(kTempPrefix) + hash.ToString() + "-" + std::to_string(::getpid()) + "-" +
                              std::to_string(++tempCounter_)),
                       -1, false};
  pending.fd = ::open(pending.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (pending.fd < 0) return fail("cannot create " + pending.temp.string() + ": " + Errno(errno));
  RunCacheWriteHook(CacheWriteStep::TempCreated);
  return pending;
}

// The order is sync, close, rename: the data is flushed before the final name points at it, so a
// crash should not leave that name on unwritten data. Failures go through fail, which also
// abandons the store.
bool BundleCache::CommitStore(PendingStore& pending, std::string* error) {
  auto fail = [&](std::string text) {
    text = "cannot store bundle '" + pending.name + "' (" + pending.hash.ToString() + "): " + text;
    Logger::Error("BundleCache: " + text);
    if (error) *error = std::move(text);
    AbandonStore(pending);
    return false;
  };
  if (pending.fd < 0) return fail("nothing was written");
  // A writer that has already flushed the file sets synced, which spares a second fsync.
  if (!pending.synced && ::fsync(pending.fd) != 0)
    return fail("cannot sync " + pending.temp.string() + ": " + Errno(errno));
  // Cleared before close, so that AbandonStore in fail does not close the same descriptor twice.
  int fd = std::exchange(pending.fd, -1);
  if (::close(fd) != 0) return fail("cannot close " + pending.temp.string() + ": " + Errno(errno));
  RunCacheWriteHook(CacheWriteStep::Synced);
  const fs::path target = pending.temp.parent_path() / FileName(pending.hash);
  if (::rename(pending.temp.c_str(), target.c_str()) != 0)
    return fail("cannot rename into " + target.string() + ": " + Errno(errno));
  RunCacheWriteHook(CacheWriteStep::Renamed);
  unsynced_.insert(target.parent_path());
  // An empty temp marks the store as finished; a later AbandonStore then leaves the disk alone.
  pending.temp.clear();
  return true;
}

// Closing resets fd and removal clears temp, so a second call does nothing.
void BundleCache::AbandonStore(PendingStore& pending) {
  if (pending.fd >= 0) ::close(std::exchange(pending.fd, -1));
  if (!pending.temp.empty()) {
    std::error_code ignored;
    fs::remove(pending.temp, ignored);
    // Drops the bundle's folder when this store was all it held; fails
    // harmlessly otherwise.
    fs::remove(pending.temp.parent_path(), ignored);
    pending.temp.clear();
  }
}

bool BundleCache::SyncFolders() {
  bool ok = true;
  // Bundle folders first, the cache folder (which lists new ones) last.
  std::vector<fs::path> folders(unsynced_.begin(), unsynced_.end());
  std::stable_partition(folders.begin(), folders.end(), [this](const fs::path& p) { return p != folder_; });
  for (const fs::path& dir : folders) {
    std::string error;
    std::error_code ec;
    // A folder removed since (its bundles cleared) needs no sync.
    if (!fs::is_directory(dir, ec)) continue;
    if (!SyncPath(dir, O_RDONLY | O_DIRECTORY, &error)) {
      Logger::Error("BundleCache: " + error);
      ok = false;
    }
  }
  unsynced_.clear();
  RunCacheWriteHook(CacheWriteStep::FolderSynced);
  return ok;
}

bool BundleCache::Remove(std::string_view name, const Hash128& hash) {
  if (!CheckName(name, "remove")) return false;
  std::error_code ec;
  // Removing a file that is not there sets no error, so it counts as success. The bundle's folder
  // stays.
  fs::remove(folder_ / fs::path(std::string(name)) / FileName(hash), ec);
  if (ec) {
    Logger::Error("BundleCache: cannot remove bundle '" + std::string(name) + "' (" + hash.ToString() + "): " + ec.message());
    return false;
  }
  return true;
}

// Both callers check the name first, since the path is built here before GetCachedVersions checks
// it. A null keep removes every listed version; temporary files are not listed, so they stay and
// keep the folder in place.
bool BundleCache::RemoveVersions(std::string_view name, const Hash128* keep) {
  const fs::path dir = folder_ / fs::path(std::string(name));
  std::error_code ec;
  if (!fs::exists(dir, ec)) return !ec;
  bool ok = true;
  for (const Hash128& h : GetCachedVersions(name)) {
    if (keep && h == *keep) continue;
    fs::remove(dir / FileName(h), ec);
    if (ec) {
      Logger::Error("BundleCache: cannot remove bundle '" + std::string(name) + "' (" + h.ToString() + "): " + ec.message());
      ok = false;
    }
  }
  if (!keep || !fs::exists(dir / FileName(*keep), ec)) {
    // Drops the folder once nothing is left in it; fails harmlessly otherwise.
    fs::remove(dir, ec);
  }
  return ok;
}

bool BundleCache::ClearOtherCachedVersions(std::string_view name, const Hash128& keepHash) {
  if (!CheckName(name, "clear")) return false;
  return RemoveVersions(name, &keepHash);
}

bool BundleCache::ClearAllCachedVersions(std::string_view name) {
  if (!CheckName(name, "clear")) return false;
  return RemoveVersions(name, nullptr);
}

bool BundleCache::ClearCache() {
  if (!ready()) return false;
  bool ok = true;
  std::error_code ec;
  // Paths are gathered first so that the folder does not change while it is being iterated. If
  // listing breaks off, the children found so far are still removed and the result is false.
  std::vector<fs::path> children;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) children.push_back(it->path());
  if (ec) ok = false;
  for (const fs::path& child : children) {
    fs::remove_all(child, ec);
    if (ec) {
      Logger::Error("BundleCache: cannot remove " + child.string() + ": " + ec.message());
      ok = false;
    }
  }
  return ok;
}

void BundleCache::RemoveLeftovers() {
  std::error_code ec;
  for (fs::directory_iterator dirs(folder_, ec), end; !ec && dirs != end; dirs.increment(ec)) {
    // A separate error code, so an unreadable bundle folder is skipped without ending the outer
    // loop.
    std::error_code inner;
    if (!dirs->is_directory(inner)) continue;
    std::vector<fs::path> temps;
    for (fs::directory_iterator files(dirs->path(), inner); !inner && files != end; files.increment(inner))
      if (files->path().filename().string().starts_with(kTempPrefix)) temps.push_back(files->path());
    for (const fs::path& t : temps) fs::remove(t, inner);
  }
}

}  // namespace vexora
