#include "vexora/kcp/KcpSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "SimLink.h"

namespace vexora {
namespace {

using kcptest::Conditions;
using kcptest::PutSegment;
using kcptest::SimLink;
using kcptest::WireSegment;
using Bytes = std::vector<std::uint8_t>;

Bytes Pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(size);
  for (auto& x : b) x = static_cast<std::uint8_t>(rng());
  return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The settings the game client uses on every link.
void UseClientSettings(KcpSession& s) {
  s.NoDelay(0, 30, 2, 1);
  s.WndSize(32, 32);
  s.SetMtu(1400);
  s.SetStreamMode(true);
}

// Reads every whole message waiting in a message-mode session.
void DrainMessages(KcpSession& s, std::vector<Bytes>& into) {
  for (int size = s.PeekSize(); size >= 0; size = s.PeekSize()) {
    Bytes m(static_cast<std::size_t>(size));
    ASSERT_EQ(s.Recv(m), size);
    into.push_back(std::move(m));
  }
}

// Reads a stream-mode session the way the client does: 1200 bytes at most.
void DrainStream(KcpSession& s, Bytes& into) {
  std::uint8_t chunk[1200];
  for (int n = s.Recv(chunk); n > 0; n = s.Recv(chunk)) into.insert(into.end(), chunk, chunk + n);
}

std::size_t CountSent(const SimLink& link, SimLink::Side from, std::uint8_t cmd) {
  std::size_t n = 0;
  for (const auto& d : link.sent) {
    if (d.from != from) continue;
    n += static_cast<std::size_t>(std::count_if(d.segments.begin(), d.segments.end(),
                                                [&](const WireSegment& s) { return s.cmd == cmd; }));
  }
  return n;
}

TEST(KcpSession, CarriesAMessageAndIsAcknowledged) {
  SimLink link(1, Conditions{});
  const Bytes hello = Text("hello");
  ASSERT_EQ(link.a.Send(hello), 5);
  EXPECT_EQ(link.a.WaitSnd(), 1);
  EXPECT_EQ(link.b.PeekSize(), KcpSession::kErrNoData);

  ASSERT_TRUE(link.RunUntil([&] { return link.b.PeekSize() >= 0; }, 1000));
  Bytes got(16);
  ASSERT_EQ(link.b.Recv(got), 5);
  got.resize(5);
  EXPECT_EQ(got, hello);
  EXPECT_EQ(link.b.Recv(got), KcpSession::kErrNoData);

  ASSERT_TRUE(link.RunUntil([&] { return link.a.WaitSnd() == 0; }, 1000));
  EXPECT_GT(link.a.Srtt(), 0);
  EXPECT_FALSE(link.a.IsDead());
}

struct LinkCase {
  const char* name;
  Conditions conditions;
  int nc;  // 1: no congestion control (the client's setting)
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

const LinkCase kLinkCases[] = {
    {"Clean", {0, 0, 5, 5}, 1},
    {"Loss10", {0.10, 0, 5, 30}, 1},
    {"Loss30", {0.30, 0, 10, 40}, 1},
    {"Duplicates", {0, 0.30, 1, 20}, 1},
    {"HeavyJitter", {0, 0, 1, 150}, 1},
    {"LossDupJitter", {0.20, 0.20, 1, 80}, 1},
    {"CongestionControlLoss20", {0.20, 0.05, 5, 40}, 0},
};

const std::size_t kSizes[] = {1, 2, 1375, 1376, 1377, 5000, 65536, 300000};

class KcpDelivery : public ::testing::TestWithParam<std::tuple<LinkCase, bool>> {};

// Both ends send every size at once; each must receive exactly what the other
// sent, in order, whatever the link does.
TEST_P(KcpDelivery, DeliversEverySizeBothWaysInOrderAndIntact) {
  const LinkCase& c = std::get<0>(GetParam());
  const bool stream = std::get<1>(GetParam());
  SimLink link(0xC0FFEE, c.conditions);
  for (auto* s : {&link.a, &link.b}) {
    UseClientSettings(*s);
    s->NoDelay(-1, -1, -1, c.nc);
    s->SetStreamMode(stream);
    // A 300,000-byte message is 219 fragments: message mode needs room for it.
    if (!stream) s->WndSize(256, 256);
  }

  std::vector<Bytes> sentBy[2];
  for (int side = 0; side < 2; ++side) {
    for (std::size_t size : kSizes) {
      sentBy[side].push_back(Pattern(size, static_cast<std::uint32_t>(size * 2 + side)));
      ASSERT_EQ(link.session(SimLink::Side(side)).Send(sentBy[side].back()), static_cast<int>(size));
    }
  }

  std::vector<Bytes> messages[2];
  Bytes streamed[2];
  std::size_t total = 0;
  for (std::size_t size : kSizes) total += size;
  const bool done = link.RunUntil(
      [&] {
        for (int side = 0; side < 2; ++side) {
          auto& s = link.session(SimLink::Side(side));
          if (stream) {
            DrainStream(s, streamed[side]);
          } else {
            DrainMessages(s, messages[side]);
          }
        }
        return stream ? streamed[0].size() >= total && streamed[1].size() >= total
                      : messages[0].size() >= std::size(kSizes) && messages[1].size() >= std::size(kSizes);
      },
      30 * 60 * 1000);
  ASSERT_TRUE(done) << "not delivered within 30 virtual minutes";

  for (int side = 0; side < 2; ++side) {
    const std::vector<Bytes>& expected = sentBy[1 - side];
    if (stream) {
      Bytes all;
      for (const auto& m : expected) all.insert(all.end(), m.begin(), m.end());
      EXPECT_TRUE(streamed[side] == all) << "stream received by side " << side << " differs";
    } else {
      ASSERT_EQ(messages[side].size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(messages[side][i] == expected[i]) << "message " << i << " (" << expected[i].size()
                                                      << " bytes) received by side " << side << " differs";
      }
    }
  }
  EXPECT_EQ(link.inputErrors, 0);
  for (const auto& d : link.sent) ASSERT_LE(d.bytes, 1400u);
  EXPECT_FALSE(link.a.IsDead());
  EXPECT_FALSE(link.b.IsDead());
  ASSERT_TRUE(link.RunUntil([&] { return link.a.WaitSnd() == 0 && link.b.WaitSnd() == 0; }, 60 * 1000));
}

INSTANTIATE_TEST_SUITE_P(Links, KcpDelivery,
                         ::testing::Combine(::testing::ValuesIn(kLinkCases), ::testing::Bool()),
                         [](const auto& p) {
                           return std::string(std::get<0>(p.param).name) +
                                  (std::get<1>(p.param) ? "_Stream" : "_Message");
                         });

// The first transmission of segment 0 is lost while later segments get
// through. With fast resend the acknowledgements that skip it bring it back
// before its retransmission time-out (200 ms at first); without, it waits.
TEST(KcpSession, FastResendRepairsALossBeforeTheTimeout) {
  struct Case {
    int resend;
    bool beforeTimeout;
  };
  for (const Case c : {Case{2, true}, Case{0, false}}) {
    SCOPED_TRACE("resend " + std::to_string(c.resend));
    SimLink link(7, Conditions{0, 0, 5, 5});
    for (auto* s : {&link.a, &link.b}) s->NoDelay(0, 10, c.resend, 1);
    bool droppedOnce = false;
    link.drop = [&](SimLink::Side from, const std::vector<WireSegment>& segs) {
      const bool first = from == SimLink::kA && !droppedOnce &&
                         std::any_of(segs.begin(), segs.end(), [](const WireSegment& s) {
                           return s.cmd == KcpSession::kCmdPush && s.sn == 0;
                         });
      droppedOnce = droppedOnce || first;
      return first;
    };

    // One 1000-byte message every 10 ms: each goes in its own datagram and
    // their acknowledgements arrive in separate datagrams.
    const std::uint32_t start = link.now;
    int queued = 0;
    std::vector<Bytes> got;
    const bool done = link.RunUntil(
        [&] {
          while (queued < 10 && link.now - start >= static_cast<std::uint32_t>(queued) * 10) {
            link.a.Send(Pattern(1000, static_cast<std::uint32_t>(queued++)));
          }
          DrainMessages(link.b, got);
          return !got.empty();
        },
        5000);
    ASSERT_TRUE(done);
    ASSERT_TRUE(droppedOnce);
    EXPECT_EQ(got.front(), Pattern(1000, 0));
    const std::uint32_t took = link.now - start;
    if (c.beforeTimeout) {
      EXPECT_LT(took, KcpSession::kDefaultRto) << "waited for the time-out";
    } else {
      EXPECT_GE(took, KcpSession::kDefaultRto);
    }
  }
}

// The smoothed round trip follows the link and the time-out follows it, but
// never below the minimum, which no-delay mode lowers.
TEST(KcpSession, RoundTripEstimateAndMinimumTimeout) {
  struct Case {
    std::uint32_t oneWayDelay;
    int nodelay;
    std::int32_t srttLow, srttHigh;
    std::uint32_t rtoLow, rtoHigh;
  };
  const Case cases[] = {
      // A 200 ms round trip, give or take the 10 ms update interval: arrivals
      // are timed by the last update.
      {100, 0, 190, 220, 200, 300},
      {1, 0, 1, 25, KcpSession::kMinRto, KcpSession::kMinRto},
      {1, 1, 1, 25, KcpSession::kMinRtoNoDelay, KcpSession::kMinRto - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delay " + std::to_string(c.oneWayDelay) + " nodelay " + std::to_string(c.nodelay));
    SimLink link(13, Conditions{0, 0, c.oneWayDelay, c.oneWayDelay});
    for (auto* s : {&link.a, &link.b}) s->NoDelay(c.nodelay, 10, 2, 1);
    const std::uint32_t start = link.now;
    int sent = 0;
    link.RunUntil(
        [&] {
          if (link.now - start >= static_cast<std::uint32_t>(sent) * 100) {
            link.a.Send(Pattern(10, static_cast<std::uint32_t>(sent++)));
          }
          std::vector<Bytes> ignored;
          DrainMessages(link.b, ignored);
          return false;
        },
        3000);
    EXPECT_GE(link.a.Srtt(), c.srttLow);
    EXPECT_LE(link.a.Srtt(), c.srttHigh);
    EXPECT_GE(link.a.Rto(), c.rtoLow);
    EXPECT_LE(link.a.Rto(), c.rtoHigh);
  }
}

// The receiver's application stops reading: its window closes and the
// sender sends nothing new; once the application reads again, sending
// resumes. When the report of the reopened window is lost, the sender's
// window probe (7 s after the window closed) recovers.
TEST(KcpSession, ClosedReceiveWindowStopsTheSenderUntilItReopens) {
  for (const bool loseTheReport : {false, true}) {
    SCOPED_TRACE(loseTheReport ? "window report lost" : "window report delivered");
    SimLink link(3, Conditions{0, 0, 5, 5});
    link.a.NoDelay(0, 10, 2, 1);
    link.b.NoDelay(0, 10, 2, 1);
    link.a.WndSize(4, 0);
    link.b.WndSize(0, 4);
    int reportsLost = 0;
    link.drop = [&](SimLink::Side from, const std::vector<WireSegment>& segs) {
      const bool report = loseTheReport && from == SimLink::kB && reportsLost == 0 &&
                          std::any_of(segs.begin(), segs.end(), [](const WireSegment& s) {
                            return s.cmd == KcpSession::kCmdWindowTell;
                          });
      reportsLost += report;
      return report;
    };
    auto highestSnSent = [&] {
      std::uint32_t highest = 0;
      for (const auto& d : link.sent) {
        for (const auto& seg : d.segments) {
          if (d.from == SimLink::kA && seg.cmd == KcpSession::kCmdPush) highest = std::max(highest, seg.sn);
        }
      }
      return highest;
    };
    for (int i = 0; i < 12; ++i) link.a.Send(Pattern(100, static_cast<std::uint32_t>(i)));

    // Not reading: the sender learns the window is closed and holds back,
    // though its own window would let it send more.
    ASSERT_TRUE(link.RunUntil([&] { return link.a.RemoteWindow() == 0 && link.a.WaitSnd() == 8; }, 2000));
    link.RunUntil([] { return false; }, 4000);
    EXPECT_EQ(highestSnSent(), 3u) << "sent into a closed window";
    EXPECT_EQ(link.a.WaitSnd(), 8);
    EXPECT_EQ(link.b.PeekSize(), 100);

    std::vector<Bytes> got;
    DrainMessages(link.b, got);
    ASSERT_EQ(got.size(), 4u);
    const std::uint32_t reopened = link.now;
    ASSERT_TRUE(link.RunUntil(
        [&] {
          DrainMessages(link.b, got);
          return got.size() == 12;
        },
        30000));
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], Pattern(100, static_cast<std::uint32_t>(i)));
    if (loseTheReport) {
      EXPECT_EQ(reportsLost, 1);
      EXPECT_GE(CountSent(link, SimLink::kA, KcpSession::kCmdWindowAsk), 1u);
      EXPECT_GE(link.now - reopened, 1000u) << "resumed without the probe";
    } else {
      EXPECT_EQ(CountSent(link, SimLink::kA, KcpSession::kCmdWindowAsk), 0u);
      EXPECT_LT(link.now - reopened, 1000u) << "waited for a probe although the window report arrived";
    }
  }
}

// On a link that loses everything, one segment is sent again and again; the
// link is reported dead at the dead-link-th transmission, not before. The
// wait between transmissions grows but stays bounded however long it goes on.
TEST(KcpSession, LinkIsDeadAfterTheDeadLinkTransmissions) {
  for (const std::uint32_t deadLink : {KcpSession::kDefaultDeadLink, 5u}) {
    SCOPED_TRACE("dead link " + std::to_string(deadLink));
    SimLink link(5, Conditions{1.0, 0, 5, 5});
    UseClientSettings(link.a);
    if (deadLink != KcpSession::kDefaultDeadLink) link.a.SetDeadLink(deadLink);
    link.a.Send(Text("anyone?"));

    std::vector<std::uint32_t> times;
    bool deadTooEarly = false;
    std::size_t transmissionsWhenDead = 0;
    link.RunUntil(
        [&] {
          times.clear();
          for (const auto& d : link.sent) {
            if (d.from == SimLink::kA && !d.segments.empty() && d.segments[0].cmd == KcpSession::kCmdPush) {
              times.push_back(d.at);
            }
          }
          if (link.a.IsDead() && transmissionsWhenDead == 0) transmissionsWhenDead = times.size();
          if (!link.a.IsDead() && times.size() >= deadLink) deadTooEarly = true;
          return times.size() >= 30;
        },
        24u * 3600 * 1000);
    ASSERT_EQ(times.size(), 30u);
    EXPECT_EQ(transmissionsWhenDead, deadLink);
    EXPECT_FALSE(deadTooEarly);
    for (std::size_t i = 2; i < times.size(); ++i) {
      const std::uint32_t gap = times[i] - times[i - 1];
      EXPECT_GE(gap + 30, times[i - 1] - times[i - 2]) << "gap shrank at transmission " << i;
      EXPECT_LE(gap, KcpSession::kMaxRto + 30) << "transmission " << i;
    }
  }
}

// A malformed datagram is refused as a whole and changes nothing: the valid
// segment in front of a bad one is not taken either.
TEST(KcpSession, MalformedDatagramsAreRejectedWithoutEffect) {
  const Bytes data = Text("payload");
  const WireSegment push{SimLink::kConv, KcpSession::kCmdPush, 0, 7, 0, 0, 0, 0};
  auto with = [](WireSegment s, auto change) {
    change(s);
    return s;
  };
  auto one = [&](const WireSegment& s, std::int64_t len = -1) {
    Bytes d;
    PutSegment(d, s, data, len);
    return d;
  };
  Bytes good = one(push);
  Bytes goodThenOtherConv = good;
  PutSegment(goodThenOtherConv, with(push, [](WireSegment& s) { s.conv = 99; s.sn = 1; }), data);
  Bytes goodThenTail = good;
  goodThenTail.insert(goodThenTail.end(), {1, 2, 3, 4, 5});
  Bytes goodThenBadLength = good;
  PutSegment(goodThenBadLength, with(push, [](WireSegment& s) { s.sn = 1; }), data, 8);

  struct Case {
    const char* name;
    Bytes datagram;
    int expected;
  };
  const Case cases[] = {
      {"empty", {}, KcpSession::kErrTruncated},
      {"23-byte header", Bytes(good.begin(), good.begin() + 23), KcpSession::kErrTruncated},
      {"segment then 5 stray bytes", goodThenTail, KcpSession::kErrTruncated},
      {"length one past the end", one(push, static_cast<std::int64_t>(data.size()) + 1), KcpSession::kErrLength},
      {"length 0xFFFFFFFF", one(push, 0xFFFFFFFF), KcpSession::kErrLength},
      {"second segment's length past the end", goodThenBadLength, KcpSession::kErrLength},
      {"command 80", one(with(push, [](WireSegment& s) { s.cmd = 80; })), KcpSession::kErrCommand},
      {"command 85", one(with(push, [](WireSegment& s) { s.cmd = 85; })), KcpSession::kErrCommand},
      {"command 0", one(with(push, [](WireSegment& s) { s.cmd = 0; })), KcpSession::kErrCommand},
      {"other conversation", one(with(push, [](WireSegment& s) { s.conv = SimLink::kConv + 1; })),
       KcpSession::kErrConversation},
      {"second segment of another conversation", goodThenOtherConv, KcpSession::kErrConversation},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Bytes> out;
    KcpSession s(SimLink::kConv, [&](std::span<const std::uint8_t> d) { out.emplace_back(d.begin(), d.end()); });
    EXPECT_EQ(s.Input(c.datagram), c.expected);
    s.Flush(0);
    EXPECT_TRUE(out.empty()) << "acknowledged part of a rejected datagram";
    EXPECT_EQ(s.PeekSize(), KcpSession::kErrNoData);
    EXPECT_EQ(s.RemoteWindow(), KcpSession::kDefaultWindow);

    ASSERT_EQ(s.Input(good), KcpSession::kOk);
    Bytes got(data.size());
    EXPECT_EQ(s.Recv(got), static_cast<int>(data.size()));
    EXPECT_EQ(got, data);
  }
}

TEST(KcpSession, ReceiveBufferTooSmallIsAnErrorAndLosesNothing) {
  // Message mode: the whole message or nothing.
  SimLink link(9, Conditions{});
  const Bytes m = Pattern(3000, 1);
  link.a.Send(m);
  ASSERT_TRUE(link.RunUntil([&] { return link.b.PeekSize() >= 0; }, 1000));
  EXPECT_EQ(link.b.PeekSize(), 3000);
  Bytes small(2999, 0xEE);
  EXPECT_EQ(link.b.Recv(small), KcpSession::kErrBufferTooSmall);
  EXPECT_EQ(small, Bytes(2999, 0xEE));
  EXPECT_EQ(link.b.Recv({}), KcpSession::kErrBufferTooSmall);
  Bytes exact(3000);
  EXPECT_EQ(link.b.Recv(exact), 3000);
  EXPECT_EQ(exact, m);

  // Stream mode: a small buffer takes part of the stream, the rest stays.
  SimLink sl(9, Conditions{});
  sl.a.SetStreamMode(true);
  sl.b.SetStreamMode(true);
  sl.a.Send(m);
  ASSERT_TRUE(sl.RunUntil([&] { return sl.b.PeekSize() == 3000; }, 1000));
  EXPECT_EQ(sl.b.Recv({}), KcpSession::kErrBufferTooSmall);
  Bytes got;
  std::uint8_t piece[7];
  for (int n = sl.b.Recv(piece); n > 0; n = sl.b.Recv(piece)) {
    EXPECT_LE(n, 7);
    got.insert(got.end(), piece, piece + n);
  }
  EXPECT_EQ(got, m);
  EXPECT_EQ(sl.b.PeekSize(), KcpSession::kErrNoData);
}

TEST(KcpSession, MessageNeedingMoreFragmentsThanTheWindowIsRefused) {
  KcpSession s(1, [](std::span<const std::uint8_t>) {});
  s.WndSize(32, 32);
  const std::size_t mss = s.Mss();
  EXPECT_EQ(s.Send(Bytes(32 * mss)), static_cast<int>(32 * mss));
  EXPECT_EQ(s.WaitSnd(), 32);
  EXPECT_EQ(s.Send(Bytes(32 * mss + 1)), KcpSession::kErrTooLarge);
  EXPECT_EQ(s.WaitSnd(), 32);

  // The one-byte fragment number caps a message at 256 fragments.
  s.WndSize(1024, 1024);
  EXPECT_EQ(s.Send(Bytes(256 * mss + 1)), KcpSession::kErrTooLarge);
  EXPECT_EQ(s.Send(Bytes(256 * mss)), static_cast<int>(256 * mss));

  // A stream has no message to reassemble: no limit.
  s.SetStreamMode(true);
  EXPECT_EQ(s.Send(Bytes(300 * mss)), static_cast<int>(300 * mss));
}

TEST(KcpSession, StreamModeFillsTheLastSegmentAndMessagesKeepTheirFragments) {
  struct Case {
    bool stream;
    std::vector<std::size_t> segmentSizes;
  };
  // Ten 200-byte sends with an MSS of 1376.
  for (const Case& c : {Case{true, {1376, 624}}, Case{false, std::vector<std::size_t>(10, 200)}}) {
    SCOPED_TRACE(c.stream ? "stream" : "message");
    std::vector<WireSegment> pushes;
    KcpSession s(1, [&](std::span<const std::uint8_t> d) {
      for (const auto& seg : kcptest::ParseSegments(d)) pushes.push_back(seg);
    });
    s.NoDelay(0, 30, 2, 1);
    s.SetStreamMode(c.stream);
    for (int i = 0; i < 10; ++i) s.Send(Bytes(200));
    s.Update(0);
    std::vector<std::size_t> sizes;
    for (const auto& p : pushes) {
      EXPECT_EQ(p.cmd, KcpSession::kCmdPush);
      EXPECT_EQ(p.frg, 0);
      sizes.push_back(p.len);
    }
    EXPECT_EQ(sizes, c.segmentSizes);
  }

  // A message over several segments counts its fragments down to 0.
  std::vector<WireSegment> pushes;
  KcpSession s(1, [&](std::span<const std::uint8_t> d) {
    for (const auto& seg : kcptest::ParseSegments(d)) pushes.push_back(seg);
  });
  s.NoDelay(0, 30, 2, 1);
  s.Send(Bytes(3 * s.Mss() + 1));
  s.Update(0);
  std::vector<int> frg;
  for (const auto& p : pushes) frg.push_back(p.frg);
  EXPECT_EQ(frg, (std::vector<int>{3, 2, 1, 0}));
}

TEST(KcpSession, CongestionWindowLimitsTheFirstFlightUnlessTurnedOff) {
  struct Case {
    int nc;
    std::size_t firstFlight;
  };
  for (const Case c : {Case{0, 1}, Case{1, 32}}) {
    SCOPED_TRACE("nc " + std::to_string(c.nc));
    std::size_t pushes = 0;
    KcpSession s(1, [&](std::span<const std::uint8_t> d) {
      for (const auto& seg : kcptest::ParseSegments(d)) pushes += seg.cmd == KcpSession::kCmdPush;
    });
    s.NoDelay(0, 30, 2, c.nc);
    s.WndSize(32, 32);
    for (int i = 0; i < 40; ++i) s.Send(Bytes(100));
    s.Update(0);
    EXPECT_EQ(pushes, c.firstFlight);
    EXPECT_EQ(s.WaitSnd(), 40);
  }
}

TEST(KcpSession, DatagramsNeverExceedTheMtu) {
  SimLink link(11, Conditions{0.1, 0, 2, 10});
  for (auto* s : {&link.a, &link.b}) {
    ASSERT_EQ(s->SetMtu(200), KcpSession::kOk);
    s->NoDelay(1, 10, 2, 1);
    s->WndSize(128, 128);
  }
  EXPECT_EQ(link.a.Mss(), 176u);
  EXPECT_EQ(link.a.SetMtu(49), KcpSession::kErrInvalidArgument);
  EXPECT_EQ(link.a.Mtu(), 200u);
  const Bytes m = Pattern(20000, 4);
  link.a.Send(m);
  std::vector<Bytes> got;
  ASSERT_TRUE(link.RunUntil(
      [&] {
        DrainMessages(link.b, got);
        return !got.empty();
      },
      60000));
  EXPECT_EQ(got.front(), m);
  std::size_t largest = 0;
  for (const auto& d : link.sent) largest = std::max(largest, d.bytes);
  EXPECT_LE(largest, 200u);
  EXPECT_GT(largest, 150u) << "segments were not packed up to the MTU";
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

// Datagrams a session emitted, decoded independently.
struct Captured {
  std::vector<kcptest::WireSegment> segments;
  void Take(std::span<const std::uint8_t> d) {
    for (const auto& s : kcptest::ParseSegments(d)) segments.push_back(s);
  }
  std::vector<std::uint32_t> PushedSns() {
    std::vector<std::uint32_t> sns;
    for (const auto& s : segments)
      if (s.cmd == KcpSession::kCmdPush) sns.push_back(s.sn);
    segments.clear();
    return sns;
  }
};

Bytes AckDatagram(std::uint32_t conv, std::uint32_t sn, std::uint32_t ts, std::uint32_t una) {
  Bytes d;
  WireSegment ack;
  ack.conv = conv;
  ack.cmd = KcpSession::kCmdAck;
  ack.wnd = 32;
  ack.ts = ts;
  ack.sn = sn;
  ack.una = una;
  PutSegment(d, ack, {});
  return d;
}

// A peer echoing a send time 2^31 - 1 ms in the past (or an ack of a
// segment that was never sent) must neither overflow the round-trip
// arithmetic nor push the time-out past its bound.
TEST(KcpSession, ForgedAcknowledgementTimesKeepTheEstimateBounded) {
  Captured out;
  KcpSession s(7, [&](std::span<const std::uint8_t> d) { out.Take(d); });
  s.NoDelay(0, 30, 2, 1);
  std::uint32_t now = 5000;
  s.Update(now);

  // An ack of a segment that was never sent gives no sample.
  ASSERT_EQ(s.Input(AckDatagram(7, 3, now - 40, 0)), KcpSession::kOk);
  EXPECT_EQ(s.Srtt(), 0);
  EXPECT_EQ(s.Rto(), KcpSession::kDefaultRto);

  for (std::uint32_t sn = 0; sn < 3; ++sn) {
    s.Send(Bytes(10));
    s.Flush(now);
    ASSERT_EQ(out.PushedSns(), std::vector<std::uint32_t>{sn});
    now += 10;
    s.Update(now);
    ASSERT_EQ(s.Input(AckDatagram(7, sn, now - 0x7FFFFFFFu, sn + 1)), KcpSession::kOk);
    EXPECT_GE(s.Srtt(), 0);
    EXPECT_LE(s.Srtt(), static_cast<std::int32_t>(KcpSession::kMaxRto));
    EXPECT_LE(s.Rto(), KcpSession::kMaxRto);
    EXPECT_GE(s.Rto(), KcpSession::kMinRto);
  }
  EXPECT_EQ(s.WaitSnd(), 0);
}

// With congestion control on, the window starts at one segment and grows
// by the usual rules: +1 per acknowledgement below the slow-start threshold
// (2), then by mss*mss/incr + mss/16 bytes per acknowledgement. With an MSS
// of 1376 and incr starting at one MSS like the window:
//   ack 1: cwnd 2, incr 2752
//   ack 2: incr 2752 + 688 + 86 = 3526, below 3 * 1376 = 4128: cwnd 2
//   ack 3: incr 3526 + 536 + 86 = 4148: cwnd ceil(4148 / 1376) = 4
TEST(KcpSession, CongestionWindowGrowsFromOneSegment) {
  Captured out;
  KcpSession s(9, [&](std::span<const std::uint8_t> d) { out.Take(d); });
  s.NoDelay(0, 30, 0, 0);
  s.WndSize(32, 32);
  ASSERT_EQ(s.Mss(), 1376u);
  for (int i = 0; i < 10; ++i) s.Send(Bytes(1376));
  std::uint32_t now = 100;
  s.Update(now);
  EXPECT_EQ(out.PushedSns(), std::vector<std::uint32_t>{0});

  const std::uint32_t expected[] = {2, 2, 4};
  for (std::uint32_t sn = 0; sn < 3; ++sn) {
    now += 5;
    ASSERT_EQ(s.Input(AckDatagram(9, sn, now - 5, sn + 1)), KcpSession::kOk);
    EXPECT_EQ(s.Cwnd(), expected[sn]) << "after ack " << sn + 1;
    s.Flush(now);
    out.PushedSns();
  }
}

}  // namespace
}  // namespace vexora
