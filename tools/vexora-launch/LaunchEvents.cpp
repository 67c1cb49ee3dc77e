/*
 * Turns launch progress, log lines and failures into JSON lines or a terminal view, and gets the
 * answer to the retry dialog. Events holds its mutex through each report, so output from several
 * threads does not mix within a line. The last count and speed are kept because either change
 * redraws the whole bar. Log also remembers the reason found in an error, which lastError hands
 * out for the dialog's prompt.
 */
#include "LaunchEvents.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace vexora::launchtool {

namespace {

using Json = nlohmann::ordered_json;

// Indent -1 keeps the object on one line, and invalid UTF-8 is replaced rather than making dump
// throw.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

constexpr std::string_view kReason = "-reason:";

}  // namespace

void Events::Line(const std::string& json) {
  std::cout << json << '\n';
  // Flushed per event, so a program reading through a pipe sees each one at once.
  std::cout.flush();
}

void Events::BarLocked() {
  constexpr int kWidth = 30;
  // The caller holds mutex_. index_ counts from 0, so index 2 of 12 gives 3 * 30 / 12 = 7 filled
  // cells and 23 dots; a length of 0 gives an empty bar.
  const int filled = length_ > 0 ? (index_ + 1) * kWidth / length_ : 0;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kWidth, '.');
  // The carriage return overwrites the old bar, and the escape sequence erases what a longer old
  // line leaves behind.
  std::cout << "\r[" << bar << "] " << count_ << "  " << speed_ << "\x1b[K";
  std::cout.flush();
  bar_open_ = true;
}

void Events::Progress(int index, int length, const std::string& text) {
  std::lock_guard lock(mutex_);
  index_ = index;
  length_ = length;
  count_ = text;
  if (json_) return Line(Dump(Json{{"event", "progress"}, {"index", index}, {"length", length}, {"text", text}}));
  BarLocked();
}

void Events::Speed(const std::string& text) {
  std::lock_guard lock(mutex_);
  speed_ = text;
  if (json_) return Line(Dump(Json{{"event", "speed"}, {"text", text}}));
  BarLocked();
}

void Events::Dialog(bool ok) {
  std::lock_guard lock(mutex_);
  // On the terminal the answer is not printed.
  if (json_) return Line(Dump(Json{{"event", "dialog"}, {"answer", ok ? "OK" : "Cancel"}}));
}

void Events::SceneLoaded(const std::string& name) {
  std::lock_guard lock(mutex_);
  if (json_) return Line(Dump(Json{{"event", "scene"}, {"name", name}}));
  if (bar_open_) std::cout << '\n';
  bar_open_ = false;
  std::cout << "scene " << name << std::endl;
}

void Events::Log(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  std::optional<std::string> error;
  if (level == LogLevel::Error) {
    // An error "update failed -reason:timeout" stores "timeout"; in JSON mode it gives a log event
    // and then an error event.
    if (auto at = text.find(kReason); at != std::string_view::npos) {
      error = std::string(text.substr(at + kReason.size()));
      last_error_ = *error;
    }
  }
  if (json_) {
    Line(Dump(Json{{"event", "log"}, {"level", ToString(level)}, {"text", text}}));
    if (error) Line(Dump(Json{{"event", "error"}, {"text", *error}}));
    return;
  }
  // The bar line is ended only when the log shares the terminal with it.
  if (bar_open_ && ::isatty(STDERR_FILENO) && ::isatty(STDOUT_FILENO)) {
    std::cout << '\n';
    bar_open_ = false;
  }
  std::cerr << (level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "") << text
            << std::endl;
}

void Events::Failure(const std::string& text) {
  std::lock_guard lock(mutex_);
  if (json_) return Line(Dump(Json{{"event", "failure"}, {"text", text}}));
  std::cerr << "vexora-launch: " << text << std::endl;
}

void Events::Exit(int status) {
  std::lock_guard lock(mutex_);
  if (json_) return Line(Dump(Json{{"event", "exit"}, {"status", status}}));
  if (bar_open_) std::cout << std::endl;
  bar_open_ = false;
}

std::string Events::lastError() const {
  std::lock_guard lock(mutex_);
  return last_error_;
}

bool DialogAnswers::Ask(const std::string& error) {
  // With a count of 2 the answers are true, true, then false for every further call, without
  // touching stdin.
  if (remaining_) {
    if (*remaining_ == 0) return false;
    --*remaining_;
    return true;
  }
  std::cerr << "\n更新失败: " << error << "\n[O]K / [C]ancel? " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return false;
  // Only the first character counts, and a bare Enter means "OK"; "no" or any other start is
  // "Cancel".
  return answer.empty() || answer[0] == 'o' || answer[0] == 'O' || answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace vexora::launchtool
