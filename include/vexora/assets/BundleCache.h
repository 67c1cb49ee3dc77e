#pragma once
// Downloaded bundles kept on disk by name and 128-bit hash, so that a
// bundle version is transferred once. Layout under the cache folder:
//
//   <folder>/<bundle name>/<32 hex digits of the hash>.bundle
//
// Writes are atomic: a bundle is written to a temporary file beside its
// final name, synced and renamed into place, so a process killed at any
// point leaves the old state or the new one, never a torn bundle. The
// folders that renames changed are synced together by SyncFolders(), which
// the updater calls once before it records an update as done: until then a
// power loss may forget a stored bundle, never tear one. Temporary files
// left by a killed process are removed when a cache is opened on the folder.
//
// Names come from outside (a manifest, an address); a name that is not a
// safe file name (see IsSafeName) is refused with an error line and never
// used as a path. Failures are logged at error level and reported by the
// return value; nothing throws.
//
// Main thread only; one cache per folder per process.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/assets/Hash128.h"

namespace vexora {

class BundleCache {
 public:
  // Creates the folder (and its parents) when missing; a folder that cannot
  // be created leaves the cache not ready, and ready() tries again.
  explicit BundleCache(std::filesystem::path folder);

  // Whether the folder exists and bundles can be stored.
  bool ready();
  const std::filesystem::path& folder() const { return folder_; }
  // The cache's folders, for code that addresses cached files by path: the
  // one folder while the cache is ready, none otherwise.
  std::vector<std::filesystem::path> GetAllCachePaths();

  // Non-empty, not "." or "..", no "/" or "\", no control character (NUL
  // included). The reason in *error when it is not.
  static bool IsSafeName(std::string_view name, std::string* error = nullptr);

  bool IsCached(std::string_view name, const Hash128& hash) const;
  // The file holding that version; absent when it is not cached.
  std::optional<std::filesystem::path> GetCachedPath(std::string_view name, const Hash128& hash) const;
  // The versions held for a name, sorted.
  std::vector<Hash128> GetCachedVersions(std::string_view name) const;

  // Stores (or replaces) one version atomically. The zero hash is refused.
  bool Store(std::string_view name, const Hash128& hash, std::span<const std::uint8_t> bytes);

  // A store written piece by piece (a download streamed to disk): its
  // temporary file, open for writing at `fd`.
  struct PendingStore {
    std::string name;
    Hash128 hash;
    std::filesystem::path temp;
    int fd = -1;
    bool synced = false;  // the writer synced the file already
  };
  // Creates the temporary file; absent (logged, the reason in *error) when
  // it cannot be made.
  std::optional<PendingStore> BeginStore(std::string_view name, const Hash128& hash, std::string* error = nullptr);
  // Syncs (unless the writer did), closes and renames it into place. False (logged, reason in
  // *error) when any of that fails; the temporary file is then removed.
  bool CommitStore(PendingStore& pending, std::string* error = nullptr);
  // Closes and removes the temporary file.
  static void AbandonStore(PendingStore& pending);
  // Syncs every folder changed by stores since the last call, so that the
  // stored bundles survive a power loss. False (logged) when one fails.
  bool SyncFolders();
  bool Remove(std::string_view name, const Hash128& hash);
  // Removes every version of the name except keepHash.
  bool ClearOtherCachedVersions(std::string_view name, const Hash128& keepHash);
  bool ClearAllCachedVersions(std::string_view name);
  // Removes every cached bundle; the folder stays.
  bool ClearCache();

 private:
  bool CheckName(std::string_view name, std::string_view operation) const;
  bool RemoveVersions(std::string_view name, const Hash128* keep);
  void RemoveLeftovers();

  std::filesystem::path folder_;
  bool ready_ = false;
  std::uint64_t tempCounter_ = 0;
  std::set<std::filesystem::path> unsynced_;
};

}  // namespace vexora
