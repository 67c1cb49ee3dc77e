#pragma once
// The reliable-UDP client's link: one KCP conversation over one UDP socket
// connected to the server. It plays the part of a KCP session library:
// open, a connected flag, send, a non-blocking receive of the byte stream,
// timer advance and close.
//
// Settings of every link (the server's side must match): a random
// conversation number in [1, 2147483647), stream mode, no-delay off with
// the 100 ms minimum retransmission time-out, a 30 ms update interval, fast
// resend after 2 skipping acknowledgements, no congestion window, MTU 1400,
// windows of 32 segments. Every Send is flushed at once and every datagram
// taken in is acknowledged at once (write delay off, immediate acks).
//
// Not thread-safe: the owner serialises every call with one lock. Time is
// the caller's millisecond counter (the engine's clock), passed to each call
// that may put segments on the wire.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace vexora {
class KcpSession;
}

namespace vexora::detail {

class KcpLink {
 public:
  static constexpr std::uint32_t kMtu = 1400;
  static constexpr std::uint32_t kWindow = 32;
  static constexpr int kInterval = 30;
  static constexpr int kFastResend = 2;
  static constexpr std::size_t kMaxQueuedSendBytes = std::size_t{8} << 20;

  KcpLink();
  ~KcpLink();
  KcpLink(const KcpLink&) = delete;
  KcpLink& operator=(const KcpLink&) = delete;

  // Resolves `host` (a numeric address, or a name whose first address is
  // taken), makes a UDP socket connected to it and starts a new
  // conversation. Throws std::runtime_error, with a readable reason, when
  // the host cannot be resolved or the socket cannot be made; the link then
  // stays closed. Call once.
  void Open(const std::string& host, std::uint16_t port, std::uint32_t nowMs);

  // True from a successful Open until Close or Fail, and while the KCP core
  // has not given the link up as dead. No answer from the server is needed.
  bool Connected() const;

  // Queues the whole of `bytes` and flushes. Throws std::runtime_error when
  // the link is not connected, and when more than kMaxQueuedSendBytes would
  // wait for the server's window; the link has then failed (a server that
  // takes nothing must not make the client hoard what it sends). Datagrams that the socket refuses are left to
  // retransmission, like any lost datagram.
  void Send(std::span<const std::uint8_t> bytes, std::uint32_t nowMs);

  // Never blocks: takes in every datagram waiting on the socket, then
  // copies up to out.size() bytes of the received stream, then flushes when
  // there is something to say (acknowledgements, or the window reopened by
  // this read, which the server waits for). Returns the count, 0 when
  // nothing waits, or a negative value on error (not connected, socket
  // error other than "nothing waiting").
  int Receive(std::span<std::uint8_t> out, std::uint32_t nowMs);

  // Takes in every datagram waiting on the socket and acknowledges them,
  // reading nothing of the stream. Never blocks.
  void Poll(std::uint32_t nowMs);

  // Waits until a datagram is waiting on the socket, at most `timeout`.
  // Touches no KCP state, so it is called outside the owner's lock; the
  // owner must not Close() the link while a wait may be running.
  void WaitReadable(std::chrono::milliseconds timeout) const;

  // Runs retransmission and flushing when due. Nothing once closed.
  void Update(std::uint32_t nowMs);

  // Closes the socket; Connected() turns false. Closing twice is harmless.
  void Close();

  // Marks the link unusable without closing the socket (the owner closes
  // it later): Connected() turns false and Send throws.
  void Fail();

  std::uint32_t Conv() const;

 private:
  // Takes in the waiting datagrams; true when there was one.
  bool TakeDatagrams();
  void Output(std::span<const std::uint8_t> datagram);

  int fd_ = -1;
  bool failed_ = false;
  std::unique_ptr<KcpSession> session_;
};

}  // namespace vexora::detail
