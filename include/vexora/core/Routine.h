#pragma once
// Resumable routines on C++20 coroutines, advanced by the engine once per
// frame on the main thread (after Update, before LateUpdate).
//
//   Routine Blink(Ref<GameObject> go) {
//     while (go) {
//       go->SetActive(!go->activeSelf());
//       co_await WaitForSeconds{0.5f};
//     }
//   }
//   behaviour->StartCoroutine(Blink(target));
//
// A routine body may co_await:
//   NextFrame{}                 resume in the next frame
//   WaitForSeconds{s}           resume in the first frame whose scaled Time::time
//                               is at or past the moment of the wait plus s
//   WaitForSecondsRealtime{s}   the same on the unscaled real-time clock
//   WaitUntil{pred}, WaitWhile{pred}
//                               asked once per frame, from the next frame on
//   another Routine             runs it at once as a nested routine; the parent
//                               resumes in the same frame in which it ends, and
//                               an exception thrown by it is rethrown in the parent
//
// Compiler traps: g++ 12 destroys a capturing lambda that is built inside a
// co_await expression one time too many (co_await f([c] {...})): build it
// into a named variable first. clang 14 with -fsanitize=function cannot
// compile a coroutine that is a template or defined inline in a header:
// define routine bodies in .cpp files.
//
// A Routine object owns its coroutine frame: destroying it (or stopping the
// routine) destroys the frame with its locals. Routines are lazy: nothing runs
// until StartCoroutine or a parent's co_await.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace vexora {

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

namespace detail {
struct RoutineTask;
enum class WaitKind : std::uint8_t { None, Frame, ScaledTime, RealTime, Until, While };
struct WaitState {
  WaitKind kind = WaitKind::None;
  std::int64_t frame = 0;  // frame in which the wait began
  double until = 0;        // ScaledTime / RealTime deadline
  std::function<bool()> predicate;
};
// The frame number and clocks the waits are measured against.
std::int64_t RoutineFrame();
double RoutineScaledTime();
double RoutineRealTime();
}  // namespace detail

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    detail::WaitState wait;
    Handle parent;
    detail::RoutineTask* task = nullptr;
    std::exception_ptr exception;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(Handle h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(WaitForSecondsRealtime w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);

    struct NestedAwaiter;
    NestedAwaiter await_transform(Routine&& child);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  friend struct detail::RoutineTask;
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct Routine::promise_type::NestedAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();
};

inline Routine::promise_type::NestedAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return NestedAwaiter{std::move(child)};
}

// Names a routine started with StartCoroutine; empty when it could not start.
class Coroutine {
 public:
  Coroutine() = default;
  explicit Coroutine(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const Coroutine&) const = default;

 private:
  std::uint64_t id_ = 0;
};

}  // namespace vexora
