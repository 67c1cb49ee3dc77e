/*
 * Carries messages or a byte stream in order over datagrams that may be lost, repeated or
 * reordered, using the KCP protocol. Outgoing segments wait in the send queue, move to the
 * in-flight buffer when the windows allow, and leave it once acknowledged. Incoming segments are
 * sorted in the receive buffer and move to the receive queue when no gap precedes them. Datagrams
 * go out only during a flush, so Update must be called regularly; Check tells when. Sequence
 * numbers and times wrap at 32 bits and are therefore compared through Diff.
 */
#include "vexora/kcp/KcpSession.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <iterator>
#include <utility>

#include "kcp/detail/KcpHeader.h"

namespace vexora {

using detail::Diff;
using detail::KcpHeader;

namespace {

// Leaves 26 bytes of payload after the 24-byte header, so the subtraction in SetMtu cannot wrap or
// give zero.
constexpr std::uint32_t kMinMtu = 50;
// The window travels in a 16-bit header field, so a larger one could not be announced.
constexpr std::uint32_t kMaxWindowField = 0xFFFF;
constexpr std::uint32_t kMinSsthresh = 2;
// A clock jump larger than this restarts the flush schedule instead of
// flushing to catch up.
constexpr std::int32_t kMaxClockJump = 10000;

}  // namespace

KcpSession::KcpSession(std::uint32_t conv, Output output) : conv_(conv), output_(std::move(output)) {
  assert(output_ && "KcpSession needs an output callback");
  out_.reserve(mtu_);
}

KcpSession::~KcpSession() = default;

// Only queues the data and returns the number of bytes taken. An empty message still becomes one
// segment without payload, while an empty write in stream mode queues nothing.
int KcpSession::Send(std::span<const std::uint8_t> data) {
  if (data.size() > static_cast<std::size_t>(INT_MAX)) return kErrTooLarge;
  const std::uint8_t* p = data.data();
  std::size_t left = data.size();

  if (stream_) {
    // Top up the last segment while it is still unsent, so that small writes
    // share segments.
    if (!sndQueue_.empty() && sndQueue_.back().data.size() < mss_) {
      auto& last = sndQueue_.back().data;
      const std::size_t extend = std::min<std::size_t>(left, mss_ - last.size());
      last.insert(last.end(), p, p + extend);
      p += extend;
      left -= extend;
    }
    while (left > 0) {
      const std::size_t n = std::min<std::size_t>(left, mss_);
      Segment seg;
      seg.data.assign(p, p + n);
      sndQueue_.push_back(std::move(seg));
      p += n;
      left -= n;
    }
    return static_cast<int>(data.size());
  }

  // A message with more fragments than the receiver's queue holds could
  // never be reassembled, so it is refused here. The peer is assumed to use
  // our receive window, as both ends of a link are configured alike.
  const std::size_t count = left <= mss_ ? 1 : (left + mss_ - 1) / mss_;
  if (count > std::min<std::size_t>(kMaxFragments, rcvWnd_)) return kErrTooLarge;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t n = std::min<std::size_t>(left, mss_);
    Segment seg;
    seg.data.assign(p, p + n);
    // Counts down to 0, which marks the end of the message for the reader. With an mss_ of 1376,
    // 3000 bytes become segments 2, 1 and 0 carrying 1376, 1376 and 248 bytes.
    seg.frg = static_cast<std::uint8_t>(count - i - 1);
    sndQueue_.push_back(std::move(seg));
    p += n;
    left -= n;
  }
  return static_cast<int>(data.size());
}

// In message mode this is the size of the first message, and only once its last fragment is
// queued; an empty message gives 0, which differs from having no data.
int KcpSession::PeekSize() const {
  if (rcvQueue_.empty()) return kErrNoData;
  std::size_t total = 0;
  if (stream_) {
    for (const auto& seg : rcvQueue_) total += seg.data.size();
    total -= rcvOffset_;
    return static_cast<int>(std::min<std::size_t>(total, INT_MAX));
  }
  for (const auto& seg : rcvQueue_) {
    total += seg.data.size();
    if (seg.frg == 0) return total > static_cast<std::size_t>(INT_MAX) ? kErrTooLarge : static_cast<int>(total);
  }
  return kErrNoData;  // the last fragment has not arrived yet
}

int KcpSession::Recv(std::span<std::uint8_t> buffer) {
  if (rcvQueue_.empty()) return kErrNoData;
  // Must be noted before reading, which frees slots.
  const bool wasFull = rcvQueue_.size() >= rcvWnd_;

  if (stream_) {
    if (buffer.empty()) return kErrBufferTooSmall;
    std::size_t copied = 0;
    // A read may stop inside a segment. rcvOffset_ remembers where, and the segment is dropped
    // only when fully read.
    while (copied < buffer.size() && !rcvQueue_.empty()) {
      const auto& front = rcvQueue_.front().data;
      const std::size_t n = std::min(front.size() - rcvOffset_, buffer.size() - copied);
      if (n > 0) std::memcpy(buffer.data() + copied, front.data() + rcvOffset_, n);
      copied += n;
      rcvOffset_ += n;
      if (rcvOffset_ == front.size()) {
        rcvQueue_.pop_front();
        rcvOffset_ = 0;
      }
    }
    AfterRead(wasFull);
    return static_cast<int>(copied);
  }

  const int size = PeekSize();
  if (size < 0) return size;
  // Nothing has been removed yet, so the caller can try again with a larger buffer.
  if (static_cast<std::size_t>(size) > buffer.size()) return kErrBufferTooSmall;
  std::size_t at = 0;
  for (;;) {
    const Segment& seg = rcvQueue_.front();
    if (!seg.data.empty()) std::memcpy(buffer.data() + at, seg.data.data(), seg.data.size());
    at += seg.data.size();
    const bool last = seg.frg == 0;
    rcvQueue_.pop_front();
    if (last) break;
  }
  AfterRead(wasFull);
  return size;
}

void KcpSession::AfterRead(bool wasFull) {
  MoveReadyToQueue();
  // The peer stopped sending when our window closed; tell it at once that
  // there is room again instead of letting it wait for its probe timer.
  if (wasFull && rcvQueue_.size() < rcvWnd_) probeTell_ = true;
}

// A datagram holds one or more segments back to back, applied in order. Skipped segments are
// counted and the congestion window grown once per datagram, after the loop.
int KcpSession::Input(std::span<const std::uint8_t> datagram) {
  const std::uint8_t* base = datagram.data();
  const std::size_t size = datagram.size();
  if (size < kHeaderSize) return kErrTruncated;

  // Check everything before using anything, so a bad datagram has no effect.
  for (std::size_t off = 0; off < size;) {
    if (size - off < kHeaderSize) return kErrTruncated;
    const KcpHeader h = KcpHeader::Read(base + off);
    if (h.conv != conv_) return kErrConversation;
    // The check above ensures that the subtraction cannot wrap, whereas adding a len taken from
    // the wire to an offset could, where size_t has 32 bits.
    if (h.len > size - off - kHeaderSize) return kErrLength;
    if (h.cmd < kCmdPush || h.cmd > kCmdWindowTell) return kErrCommand;
    off += kHeaderSize + h.len;
  }

  const std::uint32_t prevUna = sndUna_;
  bool sawAck = false;
  std::uint32_t maxAck = 0;
  std::uint32_t maxAckTs = 0;
  for (std::size_t off = 0; off < size;) {
    const KcpHeader h = KcpHeader::Read(base + off);
    const std::uint8_t* payload = base + off + kHeaderSize;
    off += kHeaderSize + h.len;

    // Decided before the cumulative acknowledgement below removes it.
    const bool inFlight = h.cmd == kCmdAck && InFlight(h.sn);
    rmtWnd_ = h.wnd;
    // Segments of every kind carry una, which confirms all numbers before it, so a later segment
    // makes up for a lost acknowledgement.
    AckedUpTo(h.una);
    ShrinkSendBuffer();
    switch (h.cmd) {
      case kCmdAck: {
        // Only an acknowledgement of a segment still in flight times a
        // round trip; the echoed time is the peer's word, so the sample is
        // bounded as well.
        const std::int32_t rtt = Diff(current_, h.ts);
        if (inFlight && rtt >= 0) MeasureRtt(std::min<std::int32_t>(rtt, static_cast<std::int32_t>(kMaxRto)));
        Acked(h.sn);
        ShrinkSendBuffer();
        if (!sawAck || Diff(h.sn, maxAck) > 0) {
          sawAck = true;
          maxAck = h.sn;
          maxAckTs = h.ts;
        }
        break;
      }
      case kCmdPush:
        // A segment beyond the window is dropped without an acknowledgement, so the peer keeps it
        // and sends it again.
        if (Diff(h.sn, rcvNxt_ + rcvWnd_) < 0) {
          // Acknowledge duplicates too: the first acknowledgement may be lost.
          ackList_.push_back({h.sn, h.ts});
          if (Diff(h.sn, rcvNxt_) >= 0) {
            Segment seg;
            seg.frg = h.frg;
            seg.sn = h.sn;
            seg.ts = h.ts;
            seg.data.assign(payload, payload + h.len);
            Accept(std::move(seg));
          }
        }
        break;
      case kCmdWindowAsk:
        probeTell_ = true;
        break;
      default:  // kCmdWindowTell: the window was taken above
        break;
    }
  }

  if (sawAck) CountSkippedBy(maxAck, maxAckTs);
  if (Diff(sndUna_, prevUna) > 0) GrowCongestionWindow();
  return kOk;
}

void KcpSession::AckedUpTo(std::uint32_t una) {
  while (!sndBuf_.empty() && Diff(una, sndBuf_.front().sn) > 0) sndBuf_.pop_front();
}

// sndBuf_ is ordered by sequence number, so the search can stop as soon as it has passed sn.
bool KcpSession::InFlight(std::uint32_t sn) const {
  if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return false;
  for (const auto& seg : sndBuf_) {
    if (seg.sn == sn) return true;
    if (Diff(sn, seg.sn) < 0) return false;
  }
  return false;
}

// Removes this one segment and leaves older ones in place; those are what CountSkippedBy then
// counts as overtaken.
void KcpSession::Acked(std::uint32_t sn) {
  if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return;
  for (auto it = sndBuf_.begin(); it != sndBuf_.end(); ++it) {
    if (it->sn == sn) {
      sndBuf_.erase(it);
      return;
    }
    if (Diff(sn, it->sn) < 0) return;
  }
}

// With 5, 6 and 7 in flight, an acknowledgement of 7 raises the count of 5 and 6 by one. FlushAll
// resends a segment early once its count reaches the fast resend limit.
void KcpSession::CountSkippedBy(std::uint32_t sn, std::uint32_t ts) {
  if (Diff(sn, sndUna_) < 0 || Diff(sn, sndNxt_) >= 0) return;
  for (auto& seg : sndBuf_) {
    if (Diff(sn, seg.sn) < 0) break;
    // Only an acknowledgement of something sent no earlier than this
    // segment's last transmission shows that this transmission was lost.
    if (sn != seg.sn && Diff(ts, seg.ts) >= 0) ++seg.fastAck;
  }
}

// Keeps a smoothed round trip and its deviation, and derives the resend timeout from both. A first
// sample of 100 gives 100 and 50; a second of 180 gives a deviation of (150 + 80) / 4 = 57 and a
// mean of (700 + 180) / 8 = 110. The timeout is then 110 + 228 = 338, if interval_ is no larger
// than 228 and before clamping. The deviation is updated first because it needs the old mean.
void KcpSession::MeasureRtt(std::int32_t rtt) {
  if (rxSrtt_ == 0) {
    rxSrtt_ = rtt;
    rxRttval_ = rtt / 2;
  } else {
    const std::int32_t delta = rtt > rxSrtt_ ? rtt - rxSrtt_ : rxSrtt_ - rtt;
    rxRttval_ = (3 * rxRttval_ + delta) / 4;
    rxSrtt_ = (7 * rxSrtt_ + rtt) / 8;
    if (rxSrtt_ < 1) rxSrtt_ = 1;
  }
  const std::int64_t rto =
      static_cast<std::int64_t>(rxSrtt_) + std::max<std::int64_t>(interval_, 4 * static_cast<std::int64_t>(rxRttval_));
  rxRto_ = static_cast<std::uint32_t>(std::clamp<std::int64_t>(rto, rxMinRto_, kMaxRto));
}

// Must follow each removal from sndBuf_, as the send window is counted from sndUna_. With nothing
// in flight, that is the next number to be sent.
void KcpSession::ShrinkSendBuffer() { sndUna_ = sndBuf_.empty() ? sndNxt_ : sndBuf_.front().sn; }

// Searches from the back, so a segment newer than all buffered ones finds its place after one
// comparison.
void KcpSession::Accept(Segment&& seg) {
  const std::uint32_t sn = seg.sn;
  if (Diff(sn, rcvNxt_ + rcvWnd_) >= 0 || Diff(sn, rcvNxt_) < 0) return;
  auto pos = rcvBuf_.end();
  while (pos != rcvBuf_.begin()) {
    auto prev = std::prev(pos);
    if (prev->sn == sn) return;  // duplicate
    if (Diff(sn, prev->sn) > 0) break;
    pos = prev;
  }
  rcvBuf_.insert(pos, std::move(seg));
  MoveReadyToQueue();
}

// When the queue is full, segments wait in rcvBuf_ and rcvNxt_ stands still, so the una we send
// never confirms a segment that has not reached the queue.
void KcpSession::MoveReadyToQueue() {
  while (!rcvBuf_.empty() && rcvBuf_.front().sn == rcvNxt_ && rcvQueue_.size() < rcvWnd_) {
    rcvQueue_.push_back(std::move(rcvBuf_.front()));
    rcvBuf_.pop_front();
    ++rcvNxt_;
  }
}

// Below ssthresh_ the window gains a whole segment per call. Above it, incr_ gathers bytes until
// they make up another segment: with an mss_ of 1376, cwnd_ 10 and incr_ 13760, a call adds 137 +
// 86 = 223 bytes, and cwnd_ becomes 11 once incr_ reaches 15136.
void KcpSession::GrowCongestionWindow() {
  if (cwnd_ >= rmtWnd_) return;
  const std::uint64_t mss = mss_;
  if (cwnd_ < ssthresh_) {
    ++cwnd_;
    incr_ += mss;
  } else {
    if (incr_ < mss) incr_ = mss;
    incr_ += (mss * mss) / incr_ + mss / 16;
    if ((cwnd_ + 1) * mss <= incr_) cwnd_ = static_cast<std::uint32_t>((incr_ + mss - 1) / mss);
  }
  if (cwnd_ > rmtWnd_) {
    cwnd_ = rmtWnd_;
    incr_ = std::uint64_t{rmtWnd_} * mss;
  }
}

std::uint16_t KcpSession::UnusedWindow() const {
  if (rcvQueue_.size() >= rcvWnd_) return 0;
  return static_cast<std::uint16_t>(std::min<std::size_t>(rcvWnd_ - rcvQueue_.size(), kMaxWindowField));
}

void KcpSession::Update(std::uint32_t nowMs) {
  current_ = nowMs;
  if (!updated_) {
    updated_ = true;
    // Makes the first call flush at once.
    tsFlush_ = nowMs;
  }
  std::int32_t slap = Diff(nowMs, tsFlush_);
  if (slap >= kMaxClockJump || slap < -kMaxClockJump) {
    tsFlush_ = nowMs;
    slap = 0;
  }
  if (slap >= 0) {
    // Counts from the planned time to keep a steady beat, or from now if a whole interval was
    // missed. With an interval of 100 and a flush due at 1000, a call at 1030 plans 1100 and a
    // call at 1250 plans 1350.
    tsFlush_ += interval_;
    if (Diff(nowMs, tsFlush_) >= 0) tsFlush_ = nowMs + interval_;
    FlushAll();
  }
}

// Gives the time of the next planned flush or the earliest resend, at most one interval ahead, and
// changes nothing.
std::uint32_t KcpSession::Check(std::uint32_t nowMs) const {
  if (!updated_) return nowMs;
  std::uint32_t tsFlush = tsFlush_;
  const std::int32_t slap = Diff(nowMs, tsFlush);
  if (slap >= kMaxClockJump || slap < -kMaxClockJump) tsFlush = nowMs;
  if (Diff(nowMs, tsFlush) >= 0) return nowMs;

  std::int32_t wait = Diff(tsFlush, nowMs);
  for (const auto& seg : sndBuf_) {
    const std::int32_t d = Diff(seg.resendTs, nowMs);
    if (d <= 0) return nowMs;
    wait = std::min(wait, d);
  }
  wait = std::min<std::int32_t>(wait, static_cast<std::int32_t>(interval_));
  return nowMs + static_cast<std::uint32_t>(wait);
}

// Leaves tsFlush_ alone, so the planned flush still takes place.
void KcpSession::Flush(std::uint32_t nowMs) {
  current_ = nowMs;
  FlushAll();
}

void KcpSession::Append(const Segment& seg, std::span<const std::uint8_t> payload) {
  const std::size_t need = kHeaderSize + payload.size();
  // Segments share a datagram until the next one would exceed mtu_; then the collected ones go out
  // first.
  if (!out_.empty() && out_.size() + need > mtu_) Emit();
  const std::size_t at = out_.size();
  out_.resize(at + need);
  KcpHeader h;
  h.conv = conv_;
  h.cmd = seg.cmd;
  h.frg = seg.frg;
  h.wnd = seg.wnd;
  h.ts = seg.ts;
  h.sn = seg.sn;
  h.una = seg.una;
  h.len = static_cast<std::uint32_t>(payload.size());
  h.Write(out_.data() + at);
  if (!payload.empty()) std::memcpy(out_.data() + at + kHeaderSize, payload.data(), payload.size());
}

void KcpSession::Emit() {
  if (out_.empty()) return;
  output_(std::span<const std::uint8_t>(out_.data(), out_.size()));
  out_.clear();
}

// Acknowledgements and window messages are written before data, so they can share its datagrams.
// UnusedWindow is read once, as nothing here changes the receive queue.
void KcpSession::FlushAll() {
  Segment ctl;
  ctl.cmd = kCmdAck;
  ctl.wnd = UnusedWindow();
  ctl.una = rcvNxt_;
  for (const auto& ack : ackList_) {
    ctl.sn = ack.sn;
    ctl.ts = ack.ts;
    Append(ctl, {});
  }
  ackList_.clear();

  // While the peer's window is closed nothing new goes out, so ask for it now
  // and then, backing off, in case its reopening report was lost.
  if (rmtWnd_ == 0) {
    // The first flush that finds the window closed only starts the timer. Each later expiry asks
    // once and lengthens the wait by half, up to kProbeLimit.
    if (probeWait_ == 0) {
      probeWait_ = kProbeInitial;
      tsProbe_ = current_ + probeWait_;
    } else if (Diff(current_, tsProbe_) >= 0) {
      if (probeWait_ < kProbeInitial) probeWait_ = kProbeInitial;
      probeWait_ = std::min(probeWait_ + probeWait_ / 2, kProbeLimit);
      tsProbe_ = current_ + probeWait_;
      probeAsk_ = true;
    }
  } else {
    tsProbe_ = 0;
    probeWait_ = 0;
  }
  ctl.sn = 0;
  ctl.ts = 0;
  if (probeAsk_) {
    ctl.cmd = kCmdWindowAsk;
    Append(ctl, {});
  }
  if (probeTell_) {
    ctl.cmd = kCmdWindowTell;
    Append(ctl, {});
  }
  probeAsk_ = false;
  probeTell_ = false;

  std::uint32_t window = std::min(sndWnd_, rmtWnd_);
  if (!noCwnd_) window = std::min(cwnd_, window);
  // Numbers are given out only here, when the window has room: with sndUna_ at 20 and a window of
  // 4, segments 20 to 23 may be in flight.
  while (!sndQueue_.empty() && Diff(sndNxt_, sndUna_ + window) < 0) {
    Segment seg = std::move(sndQueue_.front());
    sndQueue_.pop_front();
    seg.cmd = kCmdPush;
    seg.wnd = ctl.wnd;
    seg.ts = current_;
    seg.sn = sndNxt_++;
    seg.una = rcvNxt_;
    seg.resendTs = current_;
    seg.rto = rxRto_;
    seg.fastAck = 0;
    seg.xmit = 0;
    sndBuf_.push_back(std::move(seg));
  }

  // A setting of 0 turns fast resend off by putting the limit at the largest possible count.
  const std::uint32_t resent = fastResend_ > 0 ? fastResend_ : UINT32_MAX;
  // Without nodelay_ the first timeout gets an extra eighth: 200 becomes 225.
  const std::uint32_t firstExtra = nodelay_ == 0 ? rxRto_ >> 3 : 0;
  bool fastResent = false;
  bool timedOut = false;
  for (auto& seg : sndBuf_) {
    bool send = false;
    if (seg.xmit == 0) {
      send = true;
      seg.rto = rxRto_;
      seg.resendTs = current_ + seg.rto + firstExtra;
    } else if (Diff(current_, seg.resendTs) >= 0) {
      send = true;
      // Mode 0 at least doubles the timeout, mode 1 adds half of it, and higher modes add half of
      // the current estimate. Starting at 200 with an estimate of 200, two timeouts give 400 and
      // 800, 300 and 450, or 300 and 400.
      if (nodelay_ == 0) {
        seg.rto += std::max(seg.rto, rxRto_);
      } else {
        seg.rto += (nodelay_ < 2 ? seg.rto : rxRto_) / 2;
      }
      // Bounded so that the resend time stays comparable on the wrapping
      // clock however often the segment has been sent.
      seg.rto = std::min(seg.rto, kMaxRto);
      seg.resendTs = current_ + seg.rto;
      timedOut = true;
    } else if (seg.fastAck >= resent) {
      send = true;
      seg.fastAck = 0;
      seg.resendTs = current_ + seg.rto;
      fastResent = true;
    }
    if (!send) continue;
    ++seg.xmit;
    // Renewed on each transmission, because the peer echoes it for the round-trip measurement and
    // CountSkippedBy compares against it.
    seg.ts = current_;
    seg.wnd = ctl.wnd;
    seg.una = rcvNxt_;
    Append(seg, seg.data);
    // Only sets the mark; the segment is still sent and the flush goes on.
    if (seg.xmit >= deadLink_) dead_ = true;
  }
  Emit();

  // The new window applies from the next flush. A timeout is handled after a fast resend so that
  // its stronger cut, down to one segment, prevails when both happened.
  if (fastResent) {
    const std::uint32_t inflight = sndNxt_ - sndUna_;
    ssthresh_ = std::max(inflight / 2, kMinSsthresh);
    cwnd_ = ssthresh_ + resent;
    incr_ = std::uint64_t{cwnd_} * mss_;
  }
  if (timedOut) {
    ssthresh_ = std::max(window / 2, kMinSsthresh);
    cwnd_ = 1;
    incr_ = mss_;
  }
  // A window of 0 would hold back all new data while congestion control is on.
  if (cwnd_ < 1) {
    cwnd_ = 1;
    incr_ = mss_;
  }
}

int KcpSession::SetMtu(std::uint32_t mtu) {
  if (mtu < kMinMtu) return kErrInvalidArgument;
  mtu_ = mtu;
  mss_ = mtu - static_cast<std::uint32_t>(kHeaderSize);
  // incr_ counts bytes, so it must be restated in segments of the new size.
  incr_ = std::uint64_t{cwnd_} * mss_;
  out_.reserve(mtu_);
  return kOk;
}

// Zero leaves a setting unchanged.
void KcpSession::WndSize(std::uint32_t sndWnd, std::uint32_t rcvWnd) {
  if (sndWnd > 0) sndWnd_ = sndWnd;
  if (rcvWnd > 0) rcvWnd_ = std::min(rcvWnd, kMaxWindowField);
}

// Negative arguments leave their setting unchanged, so one can be altered alone; an interval of 0
// becomes 10.
void KcpSession::NoDelay(int nodelay, int interval, int resend, int nc) {
  if (nodelay >= 0) {
    nodelay_ = nodelay;
    rxMinRto_ = nodelay != 0 ? kMinRtoNoDelay : kMinRto;
  }
  if (interval >= 0) interval_ = static_cast<std::uint32_t>(std::clamp(interval, 10, 5000));
  if (resend >= 0) fastResend_ = static_cast<std::uint32_t>(resend);
  if (nc >= 0) noCwnd_ = nc != 0;
}

}  // namespace vexora
