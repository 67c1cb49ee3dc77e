#pragma once
// Collects what the engine log receives while it lives, for tests that assert
// on exact lines. Thread-safe.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Logger.h"

namespace vexora {

struct LogEntry {
  LogLevel level;
  std::string text;
  bool operator==(const LogEntry&) const = default;
};

class LogCapture {
 public:
  // mute_console: keep the captured lines off stderr while capturing.
  explicit LogCapture(bool mute_console = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  // The texts of every entry, or of one level only.
  std::vector<std::string> Lines() const;
  std::vector<std::string> Lines(LogLevel level) const;
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int token_ = 0;
  bool console_was_enabled_ = true;
  bool muted_ = false;
};

}  // namespace vexora
