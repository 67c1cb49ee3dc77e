#pragma once
// One TCP socket of a TcpNet and what belongs to it alone. Made on the main
// thread; after the connect has been posted, only the client's I/O thread
// touches `socket`, `outbox`, `writing` and `closed`. `connected` is read by
// every thread.

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace vexora::detail {

struct TcpConnection {
  TcpConnection(asio::io_context& io, std::uint64_t gen, asio::ip::tcp::endpoint end)
      : socket(io), generation(gen), endPoint(end) {}

  asio::ip::tcp::socket socket;
  // The client's generation when this socket was made.
  const std::uint64_t generation;
  const asio::ip::tcp::endpoint endPoint;
  // Connected, and no send or receive has failed since. Release on store,
  // acquire on load: the connected callback is stored before it turns true.
  std::atomic<bool> connected{false};

  // Frames not yet fully written, in send order. At most one is partly on
  // the wire (`writing`), so frames never interleave on the stream.
  std::deque<std::shared_ptr<const std::vector<std::uint8_t>>> outbox;
  bool writing = false;
  // Bytes of frames handed to the connection and not yet written; any
  // thread adds (before posting), the I/O thread subtracts.
  std::atomic<std::size_t> queuedBytes{0};
  // Closed by the client; later completions of this socket do nothing.
  bool closed = false;
};

}  // namespace vexora::detail
