#pragma once
// What vexora-launch shows: one JSON object per line on stdout (--json), or
// a terminal view (a progress bar line on stdout, log lines on stderr).
// Thread-safe: the network threads log too.
//
// JSON events, in the order they happen:
//   {"event":"progress","index":I,"length":N,"text":"I+1/N"}   a finished item
//   {"event":"speed","text":T}                   the boot screen's speed text changed
//   {"event":"error","text":T}                   the updater reported a failure
//   {"event":"dialog","answer":"OK"|"Cancel"}    the retry dialog and its answer
//   {"event":"scene","name":S}                   a scene has loaded
//   {"event":"log","level":"info"|"warning"|"error","text":T}   an engine log line
//   {"event":"failure","text":T}                 the start failed
//   {"event":"exit","status":N}                  the last line

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vexora/core/Logger.h"

namespace vexora::launchtool {

class Events {
 public:
  explicit Events(bool json) : json_(json) {}

  void Progress(int index, int length, const std::string& text);
  void Speed(const std::string& text);
  void Dialog(bool ok);
  void SceneLoaded(const std::string& name);
  void Log(LogLevel level, std::string_view text);
  void Failure(const std::string& text);
  void Exit(int status);

  // The last failure the updater reported ("" before the first).
  std::string lastError() const;

 private:
  void Line(const std::string& json);
  void BarLocked();
  bool json_;
  mutable std::mutex mutex_;
  std::string count_;
  std::string speed_;
  std::string last_error_;
  int index_ = -1;
  int length_ = 0;
  bool bar_open_ = false;
};

// The answers to the retry dialog: with --auto-retry N, "OK" N times and
// then "Cancel"; otherwise asked on the terminal (stdin; end of input is
// "Cancel").
class DialogAnswers {
 public:
  explicit DialogAnswers(std::optional<int> autoRetry) : remaining_(autoRetry) {}
  // True for "OK".
  bool Ask(const std::string& error);

 private:
  std::optional<int> remaining_;
};

}  // namespace vexora::launchtool
