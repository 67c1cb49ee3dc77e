#pragma once
// A UDP socket on 127.0.0.1 that plays a server which never answers: it
// takes the client's datagrams and decodes the KCP segments in them, so a
// test can see what the client put on the wire and when. Duplicates
// (retransmissions) are recognised by serial number.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <utility>
#include <stdexcept>
#include <vector>

namespace vexora::udptest {

class UDPNetWireTap {
 public:
  struct Push {
    std::uint32_t conv;
    std::uint32_t sn;
    std::vector<std::uint8_t> data;
  };

  UDPNetWireTap() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
      throw std::runtime_error("cannot bind the wire tap");
    }
    port_ = ntohs(a.sin_port);
  }
  ~UDPNetWireTap() { close(fd_); }
  UDPNetWireTap(const UDPNetWireTap&) = delete;
  UDPNetWireTap& operator=(const UDPNetWireTap&) = delete;

  int port() const { return port_; }

  // New data segments (first transmissions only) that arrived since the
  // last call, in arrival order. Loopback delivers a datagram before the
  // sender's call returns, so whatever the client sent is here.
  std::vector<Push> TakeNewPushes() {
    std::vector<Push> out;
    std::uint8_t d[65536];
    for (ssize_t n; (n = recv(fd_, d, sizeof d, 0)) > 0;) {
      for (std::size_t off = 0; off + 24 <= static_cast<std::size_t>(n);) {
        const std::uint32_t conv = Get32(d + off);
        const std::uint8_t cmd = d[off + 4];
        const std::uint32_t sn = Get32(d + off + 12);
        const std::uint32_t len = Get32(d + off + 20);
        if (off + 24 + len > static_cast<std::size_t>(n)) break;
        if (cmd == 81) {
          ++transmissions_[{conv, sn}];
          if (transmissions_[{conv, sn}] == 1)
            out.push_back({conv, sn, std::vector<std::uint8_t>(d + off + 24, d + off + 24 + len)});
        }
        off += 24 + len;
      }
    }
    return out;
  }

  // How often the data segment `sn` of `conv` arrived so far (as of the
  // last TakeNewPushes).
  int transmissions(std::uint32_t conv, std::uint32_t sn) const {
    const auto it = transmissions_.find({conv, sn});
    return it == transmissions_.end() ? 0 : it->second;
  }

 private:
  static std::uint32_t Get32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
  }

  int fd_ = -1;
  int port_ = 0;
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> transmissions_;
};

}  // namespace vexora::udptest
