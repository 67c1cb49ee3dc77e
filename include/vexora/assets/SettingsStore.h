#pragma once
// The engine's key-value settings: one SQLite database file in WAL mode with
// synchronous FULL. Every write is committed and synced before the call
// returns, so a process killed right after it loses nothing.
//
// Keys and values are arbitrary UTF-8 texts. Failures never throw: opening
// failures (an unopenable path) and failed operations are logged at error
// level; a failed read gives the default, a failed write gives false. A
// store that failed to open logs once, when it is opened, and then answers
// every call that way.
//
// A file that is not a database (or is damaged past opening) is not left
// in the way: it is moved aside with its journal files, to
// "<file>.damaged-<UTC time>" (e.g. settings.db.damaged-20261225T013005Z),
// a new empty store is made in its place, and one error line says so.
//
// Not thread-safe: use one store from one thread at a time. Several stores
// may open the same file; a write waits up to one second for another
// connection's write to finish.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vexora {

class SettingsStore {
 public:
  // Opens the database at path, creating the file (not its folder) when
  // missing.
  explicit SettingsStore(std::filesystem::path path);
  ~SettingsStore();
  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;

  bool isOpen() const;
  const std::filesystem::path& path() const;

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  // Each returns true once the change is durable. Deleting a key that does
  // not exist succeeds.
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Internal: the open database (defined in the .cpp).
  struct Impl;

 private:
  std::filesystem::path path_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vexora
