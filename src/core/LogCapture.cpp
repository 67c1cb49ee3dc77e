/*
 * Records log messages for as long as the object lives, and can mute the console meanwhile. The
 * constructor registers a sink that appends to a locked list, the queries read that list under the
 * same lock, and the destructor undoes both changes.
 */
#include "vexora/core/LogCapture.h"

#include <algorithm>

namespace vexora {

LogCapture::LogCapture(bool mute_console) : muted_(mute_console) {
  console_was_enabled_ = Logger::ConsoleEnabled();
  if (muted_) Logger::SetConsoleEnabled(false);
  // The sink holds this, so the object must stay at its address until the sink is removed.
  token_ = Logger::AddSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
  });
}

LogCapture::~LogCapture() {
  // Write holds the logger's mutex while sinks run, so no callback is still using entries_ once
  // this returns.
  Logger::RemoveSink(token_);
  if (muted_) Logger::SetConsoleEnabled(console_was_enabled_);
}

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.text);
  return out;
}

std::vector<std::string> LogCapture::Lines(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.level == level) out.push_back(e.text);
  return out;
}

bool LogCapture::Contains(std::string_view text) const {
  std::lock_guard lock(mutex_);
  // Matches a whole message, not a part of one.
  return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; });
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const LogEntry& e) { return e.level == level && e.text == text; });
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace vexora
