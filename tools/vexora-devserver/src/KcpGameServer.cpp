/*
 * Carries many KCP conversations over one UDP socket with a single I/O thread. Each round of Run
 * sleeps until a datagram, a wake-up or the nearest timer, drains the socket through Take, then
 * pumps every conversation and gives its bytes to its session. The conversation maps need no lock
 * because only that thread touches them; other threads reach it through stopping and the eventfd.
 * The constructor fills Impl before starting the thread, and Stop joins it before closing the
 * descriptors.
 */
#include "vexora/devserver/KcpGameServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "detail/KcpServerConversation.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/GameServerSession.h"

namespace vexora {

namespace {

using detail::KcpServerConversation;
using SteadyClock = std::chrono::steady_clock;

// The longest the I/O thread sleeps; KCP timers and queued pieces wake it
// earlier.
constexpr auto kMaxSleep = std::chrono::milliseconds(10);

// Reads the least significant byte first whatever the host's byte order: 01 02 00 00 gives 513.
std::uint32_t Get32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

std::string AddressText(const sockaddr_storage& a) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&a), sizeof a, host, sizeof host, service, sizeof service,
                  NI_NUMERICHOST | NI_NUMERICSERV) != 0) {
    return "?";
  }
  return std::string(host) + ":" + service;
}

[[noreturn]] void ThrowErrno(const std::string& what) { throw std::system_error(errno, std::generic_category(), what); }

}  // namespace

struct KcpGameServer::Impl {
  GameServer& server;
  int fd = -1;
  int wakeFd = -1;
  std::string host;
  std::uint16_t port = 0;
  SteadyClock::time_point origin = SteadyClock::now();
  std::atomic<bool> stopping{false};
  std::jthread thread;

  // The I/O thread only.
  std::map<std::pair<std::string, std::uint32_t>, std::shared_ptr<KcpServerConversation>> conversations;
  // Keys of finished conversations, kept so that a late datagram does not open a new session.
  // Nothing removes them, so a returning peer needs another conversation number or port.
  std::set<std::pair<std::string, std::uint32_t>> closed;

  explicit Impl(GameServer& s) : server(s) {}

  // Counts from the creation of Impl and is cut to 32 bits, so it wraps to 0 after about 49.7
  // days.
  std::uint32_t NowMs(SteadyClock::time_point now) const {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now - origin).count());
  }

  // The eventfd keeps its count until read, so a wake-up sent before poll starts is not lost, and
  // several merge into one.
  void Wake() const {
    const std::uint64_t one = 1;
    (void)::write(wakeFd, &one, sizeof one);
  }

  void Run() {
    std::vector<std::uint8_t> datagram(65536);
    while (!stopping.load()) {
      auto now = SteadyClock::now();
      SteadyClock::time_point next = now + kMaxSleep;
      for (const auto& [key, c] : conversations) next = std::min(next, c->NextWake(now, NowMs(now)));
      // The cast drops fractions, so 2.7 ms becomes 2 and the loop wakes early rather than late.
      // An overdue timer gives a negative value, raised to 0 below because poll would take it as
      // no time limit.
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();

      pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
      ::poll(fds, 2, static_cast<int>(std::max<long long>(wait, 0)));
      // Reading resets the count; otherwise poll would keep returning at once.
      if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        (void)::read(wakeFd, &count, sizeof count);
      }

      now = SteadyClock::now();
      const std::uint32_t nowMs = NowMs(now);
      for (;;) {
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        const ssize_t n =
            ::recvfrom(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
        if (n < 0) {
          if (errno == EINTR) continue;
          break;  // drained, or an ICMP report about an earlier datagram
        }
        Take(std::span<const std::uint8_t>(datagram.data(), static_cast<std::size_t>(n)), from, fromLen, nowMs);
      }

      for (auto it = conversations.begin(); it != conversations.end();) {
        KcpServerConversation& c = *it->second;
        const std::vector<std::uint8_t> received = c.Pump(now, nowMs);
        // Received bytes are delivered before the Finished check, so the last data reaches the
        // session ahead of OnClosed.
        if (!received.empty()) c.session->OnBytes(received);
        if (c.Finished(now)) {
          c.session->OnClosed();
          closed.insert(it->first);
          it = conversations.erase(it);
          continue;
        }
        ++it;
      }
    }
    // Sessions still open at shutdown are told here, on the I/O thread, which keeps their
    // transport calls one at a time.
    for (auto& [key, c] : conversations) c->session->OnClosed();
    conversations.clear();
  }

  void Take(std::span<const std::uint8_t> d, const sockaddr_storage& from, socklen_t fromLen, std::uint32_t nowMs) {
    if (d.size() < KcpSession::kHeaderSize) return;
    const std::uint32_t conv = Get32(d.data());
    auto key = std::make_pair(AddressText(from), conv);
    auto it = conversations.find(key);
    if (it == conversations.end()) {
      const std::uint8_t cmd = d[4];
      // The command byte follows the 4-byte conversation number. Only a known KCP command on a key
      // not yet closed may open a session.
      if (closed.contains(key) || cmd < KcpSession::kCmdPush || cmd > KcpSession::kCmdWindowTell) return;
      auto c = std::make_shared<KcpServerConversation>(conv, fd, from, fromLen, [this] { Wake(); }, nowMs);
      // The conversation must exist first because the session needs it as its link. The opening
      // datagram then falls through to Input like later ones.
      c->session = server.OpenSession(c, key.first);
      it = conversations.emplace(key, std::move(c)).first;
    }
    it->second->Input(d, nowMs);
  }
};

KcpGameServer::KcpGameServer(GameServer& server, const std::string& host, std::uint16_t port)
    : impl_(std::make_unique<Impl>(server)) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV | AI_PASSIVE;
  addrinfo* found = nullptr;
  if (const int rc = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
    throw std::system_error(std::make_error_code(std::errc::invalid_argument),
                            "KCP listener address " + host + ": " + gai_strerror(rc));
  }
  const int fd = ::socket(found->ai_family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    freeaddrinfo(found);
    ThrowErrno("KCP listener socket");
  }
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0) {
    const int err = errno;
    freeaddrinfo(found);
    ::close(fd);
    throw std::system_error(err, std::generic_category(), "KCP listener bind " + host + ":" + std::to_string(port));
  }
  freeaddrinfo(found);
  sockaddr_storage bound{};
  socklen_t boundLen = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen);
  const std::string text = AddressText(bound);
  impl_->fd = fd;
  impl_->host = host;
  // The port follows the last colon, as an IPv6 host contains colons itself. Taking it from the
  // bound address gives the real port when 0 was asked for.
  impl_->port = static_cast<std::uint16_t>(std::stoi(text.substr(text.rfind(':') + 1)));

  impl_->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (impl_->wakeFd < 0) {
    ::close(fd);
    ThrowErrno("KCP listener wake-up");
  }
  // Started last, since Run uses both descriptors at once.
  impl_->thread = std::jthread([impl = impl_.get()] { impl->Run(); });
}

KcpGameServer::~KcpGameServer() { Stop(); }

std::string KcpGameServer::host() const { return impl_->host; }

std::uint16_t KcpGameServer::port() const { return impl_->port; }

void KcpGameServer::Stop() {
  // The flag is set before the wake-up so that the woken loop sees it. Joining comes before the
  // closes because Run still uses both descriptors; a call from the I/O thread itself would make
  // it join itself.
  if (impl_->stopping.exchange(true)) return;
  impl_->Wake();
  if (impl_->thread.joinable()) impl_->thread.join();
  ::close(impl_->fd);
  ::close(impl_->wakeFd);
}

}  // namespace vexora
