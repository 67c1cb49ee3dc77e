/*
 * Carries a session's byte stream over KCP on the server's datagram socket. Send and Close change
 * the queue under the mutex and call wake_; Pump then moves due pieces into KCP, which emits its
 * datagrams through Output. In the other direction, Input feeds datagrams to KCP and the next Pump
 * returns their bytes. NextWake tells the I/O thread how long it may sleep, and Finished when the
 * conversation can be dropped.
 */
#include "detail/KcpServerConversation.h"

#include <algorithm>

namespace vexora::detail {

namespace {

// How long a closing conversation waits for the peer to acknowledge what
// it was sent before it is forgotten anyway.
constexpr auto kCloseGrace = std::chrono::seconds(2);

}  // namespace

KcpServerConversation::KcpServerConversation(std::uint32_t conv, int fd, const sockaddr_storage& peer,
                                             socklen_t peerLen, std::function<void()> wake, std::uint32_t nowMs)
    : fd_(fd),
      peer_(peer),
      peerLen_(peerLen),
      wake_(std::move(wake)),
      kcp_(conv, [this](std::span<const std::uint8_t> d) { Output(d); }) {
  kcp_.SetStreamMode(true);
  kcp_.NoDelay(0, 30, 2, 1);
  kcp_.WndSize(32, 32);
  kcp_.SetMtu(1400);
  kcp_.Update(nowMs);
}

void KcpServerConversation::Send(std::vector<std::uint8_t> bytes, std::chrono::milliseconds delay) {
  {
    std::lock_guard lock(mutex_);
    // Pieces queued before Close still go out; later ones are discarded, so the queue can only
    // shrink from then on.
    if (closeAsked_) return;
    pending_.push_back({std::move(bytes), delay});
  }
  wake_();
}

void KcpServerConversation::Close() {
  {
    std::lock_guard lock(mutex_);
    closeAsked_ = true;
  }
  wake_();
}

void KcpServerConversation::Input(std::span<const std::uint8_t> datagram, std::uint32_t nowMs) {
  // Flushing here sends the acknowledgement without waiting for the next Update; a datagram KCP
  // rejects triggers nothing.
  if (kcp_.Input(datagram) == KcpSession::kOk) kcp_.Flush(nowMs);
}

std::vector<std::uint8_t> KcpServerConversation::Pump(SteadyClock::time_point now, std::uint32_t nowMs) {
  bool sent = false;
  for (;;) {
    Piece piece;
    {
      std::lock_guard lock(mutex_);
      // Order is kept even when a later piece has no delay: with delays 0, 50 and 0 ms pumped at
      // 100 ms, the first goes at once and the other two at 150 ms.
      if (pending_.empty()) break;
      // A delay counts from the moment the previous piece went out.
      if (pending_.front().delay.count() > 0 && now < lastPieceAt_ + pending_.front().delay) break;
      piece = std::move(pending_.front());
      pending_.pop_front();
    }
    kcp_.Send(piece.bytes);
    lastPieceAt_ = now;
    sent = true;
  }
  if (sent) kcp_.Flush(nowMs);
  kcp_.Update(nowMs);

  std::vector<std::uint8_t> received;
  std::uint8_t chunk[4096];
  for (int n; (n = kcp_.Recv(chunk)) > 0;) received.insert(received.end(), chunk, chunk + n);

  std::lock_guard lock(mutex_);
  // Set once, by the first Pump that finds the queue empty after Close; the grace period runs from
  // here.
  if (closeAsked_ && pending_.empty() && !drainedAt_) drainedAt_ = now;
  return received;
}

KcpServerConversation::SteadyClock::time_point KcpServerConversation::NextWake(SteadyClock::time_point now,
                                                                               std::uint32_t nowMs) const {
  // The unsigned difference stays right when the millisecond counter wraps: a due time of 5 at
  // 4294967290 gives 11 ms. An overdue time comes out negative and is raised to 0 below.
  const auto kcpDue = std::chrono::milliseconds(static_cast<std::int32_t>(kcp_.Check(nowMs) - nowMs));
  SteadyClock::time_point next = now + std::max(kcpDue, std::chrono::milliseconds(0));
  std::lock_guard lock(mutex_);
  if (!pending_.empty()) next = std::min(next, lastPieceAt_ + pending_.front().delay);
  return next;
}

bool KcpServerConversation::Finished(SteadyClock::time_point now) const {
  std::lock_guard lock(mutex_);
  if (!drainedAt_) return false;
  // WaitSnd counts what KCP still holds unsent or unacknowledged, so 0 means the peer has
  // everything.
  return kcp_.WaitSnd() == 0 || now - *drainedAt_ > kCloseGrace;
}

void KcpServerConversation::Output(std::span<const std::uint8_t> datagram) const {
  // A datagram the socket refuses is a lost one; KCP sends it again.
  (void)::sendto(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&peer_),
                 peerLen_);
}

}  // namespace vexora::detail
