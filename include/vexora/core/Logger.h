#pragma once
// The engine log: three levels and a set of sinks. Thread-safe; the network
// threads write to it too. Lines are delivered as given: no prefix, time
// stamp or level tag is added.

#include <functional>
#include <string>
#include <string_view>

namespace vexora {

enum class LogLevel { Info, Warning, Error };

class Logger {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // Sinks are called in the order added, under the log's lock: a sink must
  // not write to the log itself. Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);

  // The console sink (stderr) is on by default; tools and tests may mute it.
  static void SetConsoleEnabled(bool enabled);
  static bool ConsoleEnabled();
};

const char* ToString(LogLevel level);

}  // namespace vexora
