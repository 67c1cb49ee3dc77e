#include "vexora/assets/SettingsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "vexora/core/Logger.h"

namespace vexora {
namespace {

constexpr int kBusyTimeoutMs = 1000;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

}  // namespace

struct SettingsStore::Impl {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Impl() {
    for (sqlite3_stmt* s : {get, has, set, remove, removeAll}) sqlite3_finalize(s);
    sqlite3_close_v2(db);
  }

  // SQLite's message, with the operating system's reason for file errors
  // (the system error code is stale after other kinds of error).
  std::string Message() const {
    if (!db) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    int primary = sqlite3_errcode(db) & 0xff;
    bool fileError = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                     primary == SQLITE_READONLY || primary == SQLITE_PERM;
    if (int error = sqlite3_system_errno(db); fileError && error != 0)
      text += std::string(" (") + std::strerror(error) + ")";
    return text;
  }

  bool Prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  }

  // Binds the texts to ?1, ?2, ... of a statement that was reset.
  static bool Bind(sqlite3_stmt* s, std::string_view a, std::string_view b = {}, int count = 1) {
    return BindText(s, 1, a) && (count < 2 || BindText(s, 2, b));
  }

  // A null pointer would bind SQL NULL, so an empty view binds "".
  static bool BindText(sqlite3_stmt* s, int index, std::string_view text) {
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(s, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
  }

  // Leaves a statement ready for its next use whatever happened.
  struct Reset {
    sqlite3_stmt* s;
    ~Reset() {
      sqlite3_reset(s);
      sqlite3_clear_bindings(s);
    }
  };
};

namespace {

// Opens and prepares `impl` on `file`; false with the reason in *why and
// SQLite's primary result code in *code.
bool OpenDatabase(SettingsStore::Impl& impl, const std::string& file, std::string* why, int* code) {
  auto failed = [&] {
    *why = impl.Message();
    *code = impl.db ? sqlite3_errcode(impl.db) & 0xff : SQLITE_NOMEM;
    return false;
  };
  if (sqlite3_open_v2(file.c_str(), &impl.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return failed();
  sqlite3_extended_result_codes(impl.db, 1);
  sqlite3_busy_timeout(impl.db, kBusyTimeoutMs);

  // journal_mode answers with the mode now in force; a file system without
  // shared memory may refuse WAL, and FULL sync still keeps writes durable.
  std::string mode;
  auto readMode = [](void* out, int, char** values, char**) {
    if (values[0]) *static_cast<std::string*>(out) = values[0];
    return 0;
  };
  if (sqlite3_exec(impl.db, "PRAGMA journal_mode=WAL", readMode, &mode, nullptr) != SQLITE_OK ||
      sqlite3_exec(impl.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(impl.db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed();
  if (mode != "wal") Logger::Warning("Settings store: '" + file + "' runs in journal mode " + mode + ", not WAL");

  if (!impl.Prepare("SELECT value FROM settings WHERE key = ?1", &impl.get) ||
      !impl.Prepare("SELECT 1 FROM settings WHERE key = ?1", &impl.has) ||
      !impl.Prepare("INSERT INTO settings(key, value) VALUES(?1, ?2) "
                    "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                    &impl.set) ||
      !impl.Prepare("DELETE FROM settings WHERE key = ?1", &impl.remove) ||
      !impl.Prepare("DELETE FROM settings", &impl.removeAll))
    return failed();
  return true;
}

// UTC, to the second: "20261225T013005Z".
std::string TimeStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Moves a damaged database (and its journal files) aside, to
// "<file>.damaged-<time>", so that nothing of it is lost; the name of the
// kept copy, or absent with the reason in *why.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string* why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path aside = file.string() + ".damaged-" + TimeStamp();
  for (int n = 2; fs::exists(aside, ec); ++n) aside = file.string() + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) {
    *why = "cannot move it aside to '" + aside.string() + "': " + ec.message();
    return std::nullopt;
  }
  // The journal belongs to the damaged file; a fresh database must not
  // replay it. The shared-memory index holds nothing of its own.
  for (const char* suffix : {"-wal", "-journal"}) {
    const fs::path journal = file.string() + suffix;
    if (!fs::exists(journal, ec)) continue;
    fs::rename(journal, aside.string() + suffix, ec);
    if (ec) fs::remove(journal, ec);
  }
  fs::remove(file.string() + "-shm", ec);
  return aside;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : path_(std::move(path)) {
  const std::string file = path_.string();
  auto impl = std::make_unique<Impl>();
  std::string why;
  int code = SQLITE_OK;
  if (OpenDatabase(*impl, file, &why, &code)) {
    impl_ = std::move(impl);
    return;
  }
  // A file that is not a database would otherwise leave every setting
  // unreadable and unwritable for good: keep it aside and start anew.
  if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT) {
    // Moved while still open: closing may delete the journal files.
    std::string moveWhy;
    std::optional<std::filesystem::path> aside = MoveAside(path_, &moveWhy);
    impl.reset();
    if (aside) {
      auto fresh = std::make_unique<Impl>();
      std::string freshWhy;
      if (OpenDatabase(*fresh, file, &freshWhy, &code)) {
        Logger::Error("Settings store: '" + file + "' is damaged (" + why + "); kept as '" + aside->string() +
                      "', settings start anew");
        impl_ = std::move(fresh);
        return;
      }
      why += "; kept as '" + aside->string() + "', and a new store cannot be made: " + freshWhy;
    } else {
      why += "; " + moveWhy;
    }
  }
  Logger::Error("Settings store: cannot open '" + file + "': " + why);
}

SettingsStore::~SettingsStore() = default;
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

bool SettingsStore::isOpen() const { return impl_ != nullptr; }
const std::filesystem::path& SettingsStore::path() const { return path_; }

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  if (!impl_) return std::string(defaultValue);
  sqlite3_stmt* s = impl_->get;
  Impl::Reset reset{s};
  int rc = Impl::Bind(s, key) ? sqlite3_step(s) : SQLITE_ERROR;
  if (rc == SQLITE_ROW) {
    const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 0))) : std::string();
  }
  if (rc != SQLITE_DONE)
    Logger::Error("Settings store: cannot read '" + std::string(key) + "': " + impl_->Message());
  return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const {
  if (!impl_) return false;
  sqlite3_stmt* s = impl_->has;
  Impl::Reset reset{s};
  int rc = Impl::Bind(s, key) ? sqlite3_step(s) : SQLITE_ERROR;
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE)
    Logger::Error("Settings store: cannot read '" + std::string(key) + "': " + impl_->Message());
  return false;
}

bool SettingsStore::SetString(std::string_view key, std::string_view value) {
  if (!impl_) return false;
  sqlite3_stmt* s = impl_->set;
  Impl::Reset reset{s};
  if (Impl::Bind(s, key, value, 2) && sqlite3_step(s) == SQLITE_DONE) return true;
  Logger::Error("Settings store: cannot write '" + std::string(key) + "': " + impl_->Message());
  return false;
}

bool SettingsStore::DeleteKey(std::string_view key) {
  if (!impl_) return false;
  sqlite3_stmt* s = impl_->remove;
  Impl::Reset reset{s};
  if (Impl::Bind(s, key) && sqlite3_step(s) == SQLITE_DONE) return true;
  Logger::Error("Settings store: cannot delete '" + std::string(key) + "': " + impl_->Message());
  return false;
}

bool SettingsStore::DeleteAll() {
  if (!impl_) return false;
  sqlite3_stmt* s = impl_->removeAll;
  Impl::Reset reset{s};
  if (sqlite3_step(s) == SQLITE_DONE) return true;
  Logger::Error("Settings store: cannot delete all keys: " + impl_->Message());
  return false;
}

}  // namespace vexora
