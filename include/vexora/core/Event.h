#pragma once
// A multicast callback list. Handlers may add or remove handlers, themselves
// included, while the event is being raised: a removed handler is not called
// again, and one added during a raise is first called on the next raise.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace vexora {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Add(Handler handler) {
    EventToken token = ++last_token_;
    entries_.push_back({token, std::move(handler)});
    return token;
  }
  EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

  // Returns whether a live handler with this token was removed.
  bool Remove(EventToken token) {
    for (auto& e : entries_) {
      if (e.token == token && e.handler) {
        if (raising_ > 0) {
          e.handler = nullptr;  // compacted after the outermost raise
          dirty_ = true;
        } else {
          entries_.erase(entries_.begin() + (&e - entries_.data()));
        }
        return true;
      }
    }
    return false;
  }
  bool operator-=(EventToken token) { return Remove(token); }

  void Clear() {
    if (raising_ > 0) {
      for (auto& e : entries_) e.handler = nullptr;
      dirty_ = true;
    } else {
      entries_.clear();
    }
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.handler ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }

  // Handlers run in the order added. An exception from a handler propagates
  // to the caller after the list is made consistent again.
  void Invoke(Args... args) {
    Raise([](auto& h, auto&... a) { h(a...); }, args...);
  }
  void operator()(Args... args) { Invoke(std::forward<Args>(args)...); }

  // As Invoke, but an exception from one handler goes to `on_error` and the
  // remaining handlers still run.
  template <class OnError>
  void InvokeEach(OnError&& on_error, Args... args) {
    Raise(
        [&](auto& h, auto&... a) {
          try {
            h(a...);
          } catch (...) {
            on_error(std::current_exception());
          }
        },
        args...);
  }

 private:
  template <class Call>
  void Raise(Call&& call, Args&... args) {
    // Raised per changed graphic or renderer, mostly with nobody listening.
    if (entries_.empty()) return;
    struct Guard {
      Event* self;
      ~Guard() {
        if (--self->raising_ == 0 && self->dirty_) {
          std::erase_if(self->entries_, [](const Entry& e) { return !e.handler; });
          self->dirty_ = false;
        }
      }
    };
    ++raising_;
    Guard guard{this};
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (!entries_[i].handler) continue;
      Handler h = entries_[i].handler;  // the handler may remove itself
      call(h, args...);
    }
  }

  struct Entry {
    EventToken token;
    Handler handler;
  };
  std::vector<Entry> entries_;
  EventToken last_token_ = 0;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace vexora
