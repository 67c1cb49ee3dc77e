#pragma once
// A UDP socket on 127.0.0.1 that plays a server which never answers unless
// told to: it takes the client's datagrams and decodes the KCP segments in
// them, so a test can see what the client put on the wire and when.
// Duplicates (retransmissions) are recognised by serial number.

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

  // One segment header as it arrived, with the size of its datagram.
  struct Segment {
    std::uint32_t conv;
    std::uint8_t cmd;
    std::uint8_t frg;
    std::uint16_t wnd;
    std::uint32_t ts;
    std::uint32_t sn;
    std::uint32_t una;
    std::uint32_t len;
    std::size_t datagram;
  };

  // Every segment that arrived since the last call (or since the last
  // TakeNewPushes), in arrival order. Remembers the sender for Reply.
  std::vector<Segment> TakeSegments() {
    std::vector<Segment> out;
    pushData_.clear();
    std::uint8_t d[65536];
    sockaddr_storage from{};
    socklen_t fromLen = sizeof from;
    for (ssize_t n; (n = recvfrom(fd_, d, sizeof d, 0, reinterpret_cast<sockaddr*>(&from), &fromLen)) > 0;
         fromLen = sizeof from) {
      peer_ = from;
      peerLen_ = fromLen;
      for (std::size_t off = 0; off + 24 <= static_cast<std::size_t>(n);) {
        Segment seg{Get32(d + off), d[off + 4], d[off + 5], static_cast<std::uint16_t>(d[off + 6] | d[off + 7] << 8),
                    Get32(d + off + 8), Get32(d + off + 12), Get32(d + off + 16), Get32(d + off + 20),
                    static_cast<std::size_t>(n)};
        if (off + 24 + seg.len > static_cast<std::size_t>(n)) break;
        if (seg.cmd == 81) ++transmissions_[{seg.conv, seg.sn}];
        out.push_back(seg);
        pushData_.emplace_back(d + off + 24, d + off + 24 + seg.len);
        off += 24 + seg.len;
      }
    }
    return out;
  }

  // New data segments (first transmissions only) that arrived since the
  // last call, in arrival order. Loopback delivers a datagram before the
  // sender's call returns, so whatever the client sent is here.
  std::vector<Push> TakeNewPushes() {
    std::vector<Push> out;
    const std::vector<Segment> segments = TakeSegments();
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& seg = segments[i];
      if (seg.cmd == 81 && transmissions_[{seg.conv, seg.sn}] == 1) out.push_back({seg.conv, seg.sn, pushData_[i]});
    }
    pushData_.clear();
    return out;
  }

  // Sends `datagram` to the client that sent the last datagram.
  void Reply(const std::vector<std::uint8_t>& datagram) {
    (void)sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&peer_), peerLen_);
  }

  // One segment from a server reporting a window of 32 segments.
  static std::vector<std::uint8_t> Datagram(std::uint32_t conv, std::uint8_t cmd, std::uint32_t sn, std::uint32_t ts,
                                            std::uint32_t una, const std::vector<std::uint8_t>& data = {}) {
    std::vector<std::uint8_t> d;
    auto put32 = [&d](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(conv);
    d.push_back(cmd);
    d.push_back(0);
    d.push_back(32);
    d.push_back(0);
    put32(ts);
    put32(sn);
    put32(una);
    put32(static_cast<std::uint32_t>(data.size()));
    d.insert(d.end(), data.begin(), data.end());
    return d;
  }
  // An acknowledgement of `sn`, echoing `ts`.
  static std::vector<std::uint8_t> Ack(std::uint32_t conv, std::uint32_t sn, std::uint32_t ts, std::uint32_t una) {
    return Datagram(conv, 82, sn, ts, una);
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
  std::vector<std::vector<std::uint8_t>> pushData_;  // payload of each segment taken, while a call runs
  sockaddr_storage peer_{};
  socklen_t peerLen_ = 0;
};

}  // namespace vexora::udptest
