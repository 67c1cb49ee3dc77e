#pragma once
// Two KcpSessions joined by a simulated datagram link, with a fake
// millisecond clock that only the test moves. Loss, duplication and delay
// (jitter reorders) are drawn from a seeded generator, so a failing run
// repeats exactly. The clock starts just short of 2^32 ms so every run
// crosses the wrap-around.

#include <array>
#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <span>
#include <vector>

#include "vexora/kcp/KcpSession.h"

namespace vexora::kcptest {

// One segment header as seen on the wire, decoded here independently of the
// session's own code.
struct WireSegment {
  std::uint32_t conv = 0;
  std::uint8_t cmd = 0;
  std::uint8_t frg = 0;
  std::uint16_t wnd = 0;
  std::uint32_t ts = 0;
  std::uint32_t sn = 0;
  std::uint32_t una = 0;
  std::uint32_t len = 0;
};

inline std::uint32_t Le32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

inline void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Appends one segment (header and payload) to `out`. `len` defaults to the
// payload's size; tests pass another value to forge a bad length.
inline void PutSegment(std::vector<std::uint8_t>& out, const WireSegment& s, std::span<const std::uint8_t> payload,
                       std::int64_t len = -1) {
  PutLe32(out, s.conv);
  out.push_back(s.cmd);
  out.push_back(s.frg);
  out.push_back(static_cast<std::uint8_t>(s.wnd));
  out.push_back(static_cast<std::uint8_t>(s.wnd >> 8));
  PutLe32(out, s.ts);
  PutLe32(out, s.sn);
  PutLe32(out, s.una);
  PutLe32(out, len < 0 ? static_cast<std::uint32_t>(payload.size()) : static_cast<std::uint32_t>(len));
  out.insert(out.end(), payload.begin(), payload.end());
}

// Headers of a well-formed datagram, in order; stops at anything malformed.
inline std::vector<WireSegment> ParseSegments(std::span<const std::uint8_t> d) {
  std::vector<WireSegment> out;
  std::size_t off = 0;
  while (d.size() - off >= 24) {
    const std::uint8_t* p = d.data() + off;
    WireSegment s;
    s.conv = Le32(p);
    s.cmd = p[4];
    s.frg = p[5];
    s.wnd = static_cast<std::uint16_t>(p[6] | p[7] << 8);
    s.ts = Le32(p + 8);
    s.sn = Le32(p + 12);
    s.una = Le32(p + 16);
    s.len = Le32(p + 20);
    if (s.len > d.size() - off - 24) break;
    out.push_back(s);
    off += 24 + s.len;
  }
  return out;
}

struct Conditions {
  double loss = 0;       // chance that a datagram is lost
  double duplicate = 0;  // chance that a delivered datagram arrives twice
  std::uint32_t minDelay = 5;
  std::uint32_t maxDelay = 5;  // delays are uniform in [minDelay, maxDelay] ms
};

class SimLink {
 public:
  enum Side { kA = 0, kB = 1 };

  struct Sent {
    std::uint32_t at;
    Side from;
    std::size_t bytes;
    std::vector<WireSegment> segments;
  };

  static constexpr std::uint32_t kConv = 0x11223344;
  static constexpr std::uint32_t kStart = 0xFFFFF000u;

  SimLink(std::uint32_t seed, Conditions conditions)
      : a(kConv, [this](std::span<const std::uint8_t> d) { Carry(kA, d); }),
        b(kConv, [this](std::span<const std::uint8_t> d) { Carry(kB, d); }),
        rng_(seed),
        cond_(conditions) {}
  SimLink(const SimLink&) = delete;
  SimLink& operator=(const SimLink&) = delete;

  KcpSession& session(Side s) { return s == kA ? a : b; }

  // Delivers what is due, updates the sessions that are due, then moves the
  // clock to the next moment anything happens.
  void Step() {
    for (Side to : {kA, kB}) {
      auto& q = inFlight_[to];
      while (!q.empty() && static_cast<std::int32_t>(q.top().at - now) <= 0) {
        if (session(to).Input(q.top().bytes) != KcpSession::kOk) ++inputErrors;
        q.pop();
      }
    }
    for (Side s : {kA, kB}) {
      if (static_cast<std::int32_t>(session(s).Check(now) - now) <= 0) session(s).Update(now);
    }
    std::uint32_t next = now + 1000;
    auto earlier = [&](std::uint32_t t) {
      if (static_cast<std::int32_t>(t - next) < 0) next = t;
    };
    for (Side s : {kA, kB}) {
      earlier(session(s).Check(now));
      if (!inFlight_[s].empty()) earlier(inFlight_[s].top().at);
    }
    now = static_cast<std::int32_t>(next - now) > 0 ? next : now + 1;
  }

  // Steps until `done()` holds or `maxMs` of virtual time have passed;
  // `done` is also the place where the test's application reads.
  bool RunUntil(const std::function<bool()>& done, std::uint32_t maxMs) {
    const std::uint32_t start = now;
    while (!done()) {
      if (now - start > maxMs) return false;
      Step();
    }
    return true;
  }

  std::uint32_t Elapsed() const { return now - kStart; }

  KcpSession a;
  KcpSession b;
  std::uint32_t now = kStart;
  // Extra, targeted drops chosen by a test: return true to lose the datagram.
  std::function<bool(Side from, const std::vector<WireSegment>&)> drop;
  std::vector<Sent> sent;  // every datagram handed to the link, lost or not
  int inputErrors = 0;

 private:
  struct Pending {
    std::uint32_t at;
    std::uint64_t order;
    std::vector<std::uint8_t> bytes;
  };
  struct Later {
    std::uint32_t base;
    bool operator()(const Pending& x, const Pending& y) const {
      const std::uint32_t dx = x.at - base;
      const std::uint32_t dy = y.at - base;
      return dx != dy ? dx > dy : x.order > y.order;
    }
  };

  // Raw generator output only: its sequence is fixed by the standard, unlike
  // the distributions'.
  bool Chance(double p) { return p > 0 && static_cast<double>(rng_()) < p * 4294967296.0; }
  std::uint32_t Delay() {
    return cond_.minDelay + static_cast<std::uint32_t>(rng_() % (cond_.maxDelay - cond_.minDelay + 1));
  }

  void Carry(Side from, std::span<const std::uint8_t> d) {
    Sent s{now, from, d.size(), ParseSegments(d)};
    sent.push_back(s);
    if (drop && drop(from, s.segments)) return;
    if (Chance(cond_.loss)) return;
    const Side to = from == kA ? kB : kA;
    const int copies = Chance(cond_.duplicate) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      inFlight_[to].push(Pending{now + Delay(), order_++, std::vector<std::uint8_t>(d.begin(), d.end())});
    }
  }

  std::mt19937 rng_;
  Conditions cond_;
  std::uint64_t order_ = 0;
  std::array<std::priority_queue<Pending, std::vector<Pending>, Later>, 2> inFlight_{
      std::priority_queue<Pending, std::vector<Pending>, Later>(Later{kStart - 1000000}),
      std::priority_queue<Pending, std::vector<Pending>, Later>(Later{kStart - 1000000})};
};

}  // namespace vexora::kcptest
