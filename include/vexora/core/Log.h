#pragma once
// The scripts' front to the engine log.
//
// Debug, Warning and Error write each of their values as its own entry, in
// order, at info, warning and error level. Debugs, Warnings and Errors write
// each element of a sequence (container, span, array, braced list) as its own
// entry. Every value goes through ToText; nothing is added to the text: no
// prefix, time stamp or level tag.
//
// A class-wide switch, on from the start, gates all of it; when it is off no
// value is even converted. Callable from any thread (entries of two threads
// may interleave, each entry is whole).

#include <atomic>
#include <initializer_list>
#include <ranges>
#include <string_view>
#include <type_traits>

#include "vexora/core/Logger.h"
#include "vexora/core/ToText.h"

namespace vexora {

namespace detail {
// A sequence of values; texts are single values, not sequences of chars.
template <class R>
concept LogSequence = std::ranges::input_range<const R&> && !std::is_convertible_v<const R&, std::string_view>;
}  // namespace detail

class Log {
 public:
  template <class T, class... More>
  static void Debug(const T& value, const More&... more) {
    Write(LogLevel::Info, value, more...);
  }
  template <class T, class... More>
  static void Warning(const T& value, const More&... more) {
    Write(LogLevel::Warning, value, more...);
  }
  template <class T, class... More>
  static void Error(const T& value, const More&... more) {
    Write(LogLevel::Error, value, more...);
  }

  template <class R>
    requires detail::LogSequence<R>
  static void Debugs(const R& values) {
    WriteEach(LogLevel::Info, values);
  }
  template <class T>
  static void Debugs(std::initializer_list<T> values) {
    WriteEach(LogLevel::Info, values);
  }
  template <class R>
    requires detail::LogSequence<R>
  static void Warnings(const R& values) {
    WriteEach(LogLevel::Warning, values);
  }
  template <class T>
  static void Warnings(std::initializer_list<T> values) {
    WriteEach(LogLevel::Warning, values);
  }
  template <class R>
    requires detail::LogSequence<R>
  static void Errors(const R& values) {
    WriteEach(LogLevel::Error, values);
  }
  template <class T>
  static void Errors(std::initializer_list<T> values) {
    WriteEach(LogLevel::Error, values);
  }

 private:
  friend struct LogTestPeer;

  template <class... Values>
  static void Write(LogLevel level, const Values&... values) {
    if (!show.load(std::memory_order_relaxed)) return;
    (Logger::Write(level, ToText(values)), ...);
  }
  template <class R>
  static void WriteEach(LogLevel level, const R& values) {
    if (!show.load(std::memory_order_relaxed)) return;
    for (const auto& value : values) Logger::Write(level, ToText(value));
  }

  static std::atomic<bool> show;
};

}  // namespace vexora
