#include "net/detail/KcpLink.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <stdexcept>

#include "vexora/kcp/KcpSession.h"

namespace vexora::detail {

namespace {

constexpr std::uint32_t kMaxConv = 2147483647;  // exclusive

std::uint32_t NewConversation() {
  static thread_local std::mt19937 rng(std::random_device{}());
  return std::uniform_int_distribution<std::uint32_t>(1, kMaxConv - 1)(rng);
}

// Frees getaddrinfo results on every path.
struct AddrInfoList {
  addrinfo* head = nullptr;
  ~AddrInfoList() {
    if (head != nullptr) freeaddrinfo(head);
  }
};

}  // namespace

KcpLink::KcpLink() = default;

KcpLink::~KcpLink() { Close(); }

void KcpLink::Open(const std::string& host, std::uint16_t port, std::uint32_t nowMs) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_protocol = IPPROTO_UDP;
  AddrInfoList found;
  const std::string service = std::to_string(port);
  if (const int rc = getaddrinfo(host.c_str(), service.c_str(), &hints, &found.head); rc != 0 || !found.head) {
    throw std::runtime_error("cannot resolve host " + host + ": " + gai_strerror(rc));
  }
  const addrinfo* first = found.head;
  const int fd = socket(first->ai_family, first->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, first->ai_protocol);
  if (fd < 0) throw std::runtime_error(std::string("cannot make a UDP socket: ") + std::strerror(errno));
  if (connect(fd, first->ai_addr, first->ai_addrlen) != 0) {
    const int err = errno;
    ::close(fd);
    throw std::runtime_error(std::string("cannot bind the UDP socket to the server: ") + std::strerror(err));
  }
  fd_ = fd;

  session_ = std::make_unique<KcpSession>(NewConversation(),
                                          [this](std::span<const std::uint8_t> d) { Output(d); });
  session_->SetStreamMode(true);
  session_->NoDelay(0, kInterval, kFastResend, 1);
  session_->WndSize(kWindow, kWindow);
  session_->SetMtu(kMtu);
  session_->Update(nowMs);
}

bool KcpLink::Connected() const { return fd_ >= 0 && !failed_ && session_ && !session_->IsDead(); }

void KcpLink::Send(std::span<const std::uint8_t> bytes, std::uint32_t nowMs) {
  if (!Connected()) throw std::runtime_error("the link is not connected");
  // Whole segments, so a slight overestimate: stream mode fills them.
  const std::size_t waiting = static_cast<std::size_t>(session_->WaitSnd()) * session_->Mss();
  if (waiting + bytes.size() > kMaxQueuedSendBytes) {
    failed_ = true;
    throw std::runtime_error("more than " + std::to_string(kMaxQueuedSendBytes) +
                             " bytes wait for the server's window; connection lost");
  }
  const int rc = session_->Send(bytes);
  if (rc < 0) throw std::runtime_error("the link refused " + std::to_string(bytes.size()) + " bytes");
  session_->Flush(nowMs);
}

bool KcpLink::TakeDatagrams() {
  bool took = false;
  // One UDP datagram is at most 64 KiB; a peer with our MTU sends far less.
  std::uint8_t datagram[65536];
  for (;;) {
    const ssize_t n = ::recv(fd_, datagram, sizeof datagram, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // EAGAIN: drained. ECONNREFUSED and the like: an ICMP report for an
      // earlier datagram; the segments it carried are retransmitted anyway.
      break;
    }
    // Datagrams of other conversations or malformed ones change nothing.
    session_->Input(std::span<const std::uint8_t>(datagram, static_cast<std::size_t>(n)));
    took = true;
  }
  return took;
}

int KcpLink::Receive(std::span<std::uint8_t> out, std::uint32_t nowMs) {
  if (fd_ < 0 || !session_) return -1;
  const bool took = TakeDatagrams();
  const int n = session_->Recv(out);
  // After the read, so that acknowledgements carry the window it freed.
  if (took || session_->ControlPending()) session_->Flush(nowMs);
  if (n == KcpSession::kErrNoData) return 0;
  return n;
}

void KcpLink::Poll(std::uint32_t nowMs) {
  if (fd_ < 0 || !session_) return;
  if (TakeDatagrams()) session_->Flush(nowMs);
}

void KcpLink::WaitReadable(std::chrono::milliseconds timeout) const {
  if (fd_ < 0) return;
  pollfd p{};
  p.fd = fd_;
  p.events = POLLIN;
  // EINTR or an error: the caller reads (and finds nothing) and waits again.
  (void)::poll(&p, 1, static_cast<int>(timeout.count()));
}

void KcpLink::Update(std::uint32_t nowMs) {
  if (fd_ < 0 || !session_) return;
  session_->Update(nowMs);
}

void KcpLink::Close() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

void KcpLink::Fail() { failed_ = true; }

std::uint32_t KcpLink::Conv() const { return session_ ? session_->Conv() : 0; }

void KcpLink::Output(std::span<const std::uint8_t> datagram) {
  if (fd_ < 0) return;
  // A refused or dropped datagram is a lost datagram: KCP resends it.
  (void)::send(fd_, datagram.data(), datagram.size(), MSG_NOSIGNAL);
}

}  // namespace vexora::detail
