/*
 * Sends each message to stderr, if the console is on, and then to the sinks in the order they were
 * added. One mutex guards the sinks, the token counter and the console switch.
 */
#include "vexora/core/Logger.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace vexora {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<std::pair<int, Logger::Sink>> sinks;
  int next_token = 1;
  bool console = true;
};

// Built on first use, so other static initialisers can log too.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Logger::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.console) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  // Sinks run under the lock, so one that calls back into Logger would lock a mutex its thread
  // already holds.
  for (auto& [token, sink] : s.sinks) sink(level, text);
}

int Logger::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Tokens count up and aren't reused after a removal.
  int token = s.next_token++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Logger::RemoveSink(int token) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [token](const auto& p) { return p.first == token; });
}

void Logger::SetConsoleEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.console = enabled;
}

bool Logger::ConsoleEnabled() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return s.console;
}

}  // namespace vexora
