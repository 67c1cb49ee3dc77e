#pragma once
// One end of a KCP conversation: an ARQ protocol that makes a reliable,
// ordered channel out of unreliable datagrams. The session owns no socket,
// thread or clock. Datagrams from the peer go in through Input(); the caller
// advances time with Update(nowMs) (when Check(nowMs) says it is due) and
// the session hands the datagrams it wants sent to the output callback.
//
// Not thread-safe: one thread at a time (the network client holds a lock
// around every call). Time is a millisecond counter that may wrap around
// 2^32; only differences between nearby times are used.
//
// Wire format, little-endian, a 24-byte header before each segment's data:
//   conv u32 | cmd u8 | frg u8 | wnd u16 | ts u32 | sn u32 | una u32 | len u32
// Several segments may share one datagram, which never exceeds the MTU.
//
// Return codes: every int-returning call gives 0 or a count (>= 0) on
// success and one of the negative kErr* values below on failure.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

namespace vexora {

class KcpSession {
 public:
  // Receives one datagram to send. The bytes are valid only during the call.
  // The callback must not call back into the session.
  using Output = std::function<void(std::span<const std::uint8_t> datagram)>;

  // Segment commands.
  static constexpr std::uint8_t kCmdPush = 81;        // data
  static constexpr std::uint8_t kCmdAck = 82;         // acknowledges one sn
  static constexpr std::uint8_t kCmdWindowAsk = 83;   // asks for the peer's window
  static constexpr std::uint8_t kCmdWindowTell = 84;  // reports our window

  static constexpr std::size_t kHeaderSize = 24;

  // Return codes.
  static constexpr int kOk = 0;
  static constexpr int kErrTruncated = -1;        // Input: datagram (or its tail) shorter than a header
  static constexpr int kErrConversation = -2;     // Input: a segment of another conversation
  static constexpr int kErrLength = -3;           // Input: a length field reaches past the datagram end
  static constexpr int kErrCommand = -4;          // Input: unknown command
  static constexpr int kErrNoData = -5;           // Recv/PeekSize: no whole message (stream: no byte) waiting
  static constexpr int kErrBufferTooSmall = -6;   // Recv: the next message does not fit; nothing was taken
  static constexpr int kErrTooLarge = -7;         // Send: more fragments than a window holds, or over INT_MAX
  static constexpr int kErrInvalidArgument = -8;  // SetMtu: value out of range

  // Defaults, before NoDelay/WndSize/SetMtu change them.
  static constexpr std::uint32_t kDefaultMtu = 1400;
  static constexpr std::uint32_t kDefaultWindow = 32;     // send, receive, and the remote until it reports
  static constexpr std::uint32_t kDefaultInterval = 100;  // ms between flushes
  static constexpr std::uint32_t kDefaultRto = 200;       // ms, before any round trip is measured
  static constexpr std::uint32_t kMinRto = 100;           // ms, normal mode
  static constexpr std::uint32_t kMinRtoNoDelay = 30;     // ms, no-delay mode
  static constexpr std::uint32_t kMaxRto = 60000;         // ms, also the longest wait between resends
  static constexpr std::uint32_t kDefaultSsthresh = 2;
  static constexpr std::uint32_t kDefaultDeadLink = 20;   // transmissions of one segment
  static constexpr std::uint32_t kProbeInitial = 7000;    // ms before the first window probe
  static constexpr std::uint32_t kProbeLimit = 120000;    // ms, longest wait between probes
  static constexpr std::uint32_t kMaxFragments = 256;     // the fragment field is one byte

  // `output` must be callable; it is called only from Update/Flush.
  KcpSession(std::uint32_t conv, Output output);
  KcpSession(const KcpSession&) = delete;
  KcpSession& operator=(const KcpSession&) = delete;
  ~KcpSession();

  // Queues bytes for delivery. Message mode: one message, split into at most
  // min(256, receive window) fragments of MSS bytes (an empty message is one
  // empty segment); more gives kErrTooLarge and queues nothing. Stream mode:
  // the bytes first fill the last queued, not yet sent segment; no size
  // limit. Returns the number of bytes queued. Nothing is sent before the
  // next Update/Flush.
  int Send(std::span<const std::uint8_t> data);

  // Message mode: copies the next whole message into `buffer` and returns its
  // size (0 for an empty message); kErrBufferTooSmall (the message stays
  // queued) when it does not fit.
  // Stream mode: copies up to buffer.size() received bytes, keeping the rest
  // for the next call; kErrBufferTooSmall for an empty buffer while bytes wait.
  // kErrNoData when nothing is ready.
  int Recv(std::span<std::uint8_t> buffer);

  // Size of the next whole message (message mode) or the number of received
  // bytes waiting (stream mode); kErrNoData when nothing is ready.
  // kErrTooLarge for a message of more than INT_MAX bytes.
  int PeekSize() const;

  // Takes one datagram from the peer. The whole datagram is checked before
  // any of it is used: a malformed one changes nothing and gives kErrTruncated,
  // kErrConversation, kErrLength or kErrCommand. Returns kOk otherwise
  // (duplicates and segments outside the window are accepted and dropped).
  // Round trips are timed against the time of the last Update/Flush.
  int Input(std::span<const std::uint8_t> datagram);

  // Advances the session's clock and flushes (acknowledgements, window
  // probes, new and due segments) when the interval has passed.
  void Update(std::uint32_t nowMs);

  // The time at which Update should next be called (nowMs when it is due).
  // Between calls to Update the session does nothing unless Input/Send are
  // called, so a caller may sleep until then.
  std::uint32_t Check(std::uint32_t nowMs) const;

  // Flushes now, without waiting for the interval: for callers that want
  // sends and acknowledgements on the wire at once.
  void Flush(std::uint32_t nowMs);

  // True when the next flush has something to say besides data:
  // acknowledgements, a window probe, or the report that our window has
  // reopened after a read (the peer stopped sending and waits for it).
  bool ControlPending() const { return probeTell_ || probeAsk_ || !ackList_.empty(); }

  // Segment data becomes mtu - 24 bytes; applies to segments made after the
  // call. mtu must be at least 50: kErrInvalidArgument otherwise.
  int SetMtu(std::uint32_t mtu);
  std::uint32_t Mtu() const { return mtu_; }
  std::uint32_t Mss() const { return mss_; }

  // Window sizes in segments; 0 leaves a window unchanged. The receive
  // window is capped at 65535, the most the window field can report.
  void WndSize(std::uint32_t sndWnd, std::uint32_t rcvWnd);

  // nodelay: 0 normal (minimum RTO 100 ms, timed-out segments back off by
  // doubling), 1 or 2 no-delay (minimum RTO 30 ms, gentler back-off).
  // interval: ms between flushes, clamped to 10..5000. resend: resend a
  // segment after this many acknowledgements skipped it (0 off). nc: 1 turns
  // congestion control off. A negative value leaves its setting unchanged.
  void NoDelay(int nodelay, int interval, int resend, int nc);

  // In stream mode the conversation is one byte stream: no message
  // boundaries, segments are filled up to the MSS. Both ends must agree;
  // set it before the first Send or Input.
  void SetStreamMode(bool on) { stream_ = on; }
  bool StreamMode() const { return stream_; }

  // Transmissions of one segment after which the link counts as dead.
  void SetDeadLink(std::uint32_t transmissions) { deadLink_ = transmissions; }
  // True once a segment was transmitted dead-link times without being
  // acknowledged. The session goes on retransmitting; the caller decides.
  bool IsDead() const { return dead_; }

  // Segments queued or in flight (not yet acknowledged).
  int WaitSnd() const { return static_cast<int>(sndQueue_.size() + sndBuf_.size()); }

  std::uint32_t Conv() const { return conv_; }
  std::uint32_t Rto() const { return rxRto_; }
  std::int32_t Srtt() const { return rxSrtt_; }
  std::uint32_t Cwnd() const { return cwnd_; }
  std::uint32_t Ssthresh() const { return ssthresh_; }
  std::uint32_t RemoteWindow() const { return rmtWnd_; }

 private:
  struct Segment {
    std::uint8_t cmd = 0;
    std::uint8_t frg = 0;
    std::uint16_t wnd = 0;
    std::uint32_t ts = 0;
    std::uint32_t sn = 0;
    std::uint32_t una = 0;
    std::uint32_t resendTs = 0;
    std::uint32_t rto = 0;
    std::uint32_t fastAck = 0;
    std::uint32_t xmit = 0;
    std::vector<std::uint8_t> data;
  };
  struct PendingAck {
    std::uint32_t sn;
    std::uint32_t ts;
  };

  void AckedUpTo(std::uint32_t una);
  void Acked(std::uint32_t sn);
  // Sent, not yet acknowledged, and still held for resending.
  bool InFlight(std::uint32_t sn) const;
  void CountSkippedBy(std::uint32_t sn, std::uint32_t ts);
  void MeasureRtt(std::int32_t rtt);
  void ShrinkSendBuffer();
  void Accept(Segment&& seg);
  void MoveReadyToQueue();
  void GrowCongestionWindow();
  std::uint16_t UnusedWindow() const;
  void Append(const Segment& seg, std::span<const std::uint8_t> payload);
  void Emit();
  void FlushAll();
  void AfterRead(bool wasFull);

  std::uint32_t conv_;
  Output output_;
  std::uint32_t mtu_ = kDefaultMtu;
  std::uint32_t mss_ = kDefaultMtu - kHeaderSize;
  bool stream_ = false;
  bool dead_ = false;
  std::uint32_t deadLink_ = kDefaultDeadLink;

  std::uint32_t sndUna_ = 0;
  std::uint32_t sndNxt_ = 0;
  std::uint32_t rcvNxt_ = 0;
  std::uint32_t ssthresh_ = kDefaultSsthresh;
  std::int32_t rxRttval_ = 0;
  std::int32_t rxSrtt_ = 0;
  std::uint32_t rxRto_ = kDefaultRto;
  std::uint32_t rxMinRto_ = kMinRto;
  std::uint32_t sndWnd_ = kDefaultWindow;
  std::uint32_t rcvWnd_ = kDefaultWindow;
  std::uint32_t rmtWnd_ = kDefaultWindow;
  std::uint32_t cwnd_ = 1;
  // Congestion avoidance: the window in bytes, one MSS like cwnd_ at the
  // start (SetMtu keeps the two in step).
  std::uint64_t incr_ = kDefaultMtu - kHeaderSize;
  bool probeAsk_ = false;   // send a window ask at the next flush
  bool probeTell_ = false;  // send our window at the next flush
  std::uint32_t probeWait_ = 0;
  std::uint32_t tsProbe_ = 0;

  std::uint32_t current_ = 0;
  std::uint32_t interval_ = kDefaultInterval;
  std::uint32_t tsFlush_ = 0;
  bool updated_ = false;
  int nodelay_ = 0;
  std::uint32_t fastResend_ = 0;
  bool noCwnd_ = false;

  std::deque<Segment> sndQueue_;  // waiting for the window
  std::deque<Segment> sndBuf_;    // sent, not yet acknowledged; ascending sn
  std::deque<Segment> rcvBuf_;    // received out of order; ascending sn
  std::deque<Segment> rcvQueue_;  // in order, ready for Recv
  std::size_t rcvOffset_ = 0;     // stream mode: bytes of rcvQueue_.front() already read
  std::vector<PendingAck> ackList_;
  std::vector<std::uint8_t> out_;  // the datagram being assembled
};

}  // namespace vexora
