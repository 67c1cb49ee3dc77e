/*
 * Accepts TCP peers and opens a session of the GameServer for each, with one I/O thread running
 * the accept loop and the connections' handlers. The constructor binds, queues the first accept
 * and only then starts that thread; Stop posts the shutdown to it and joins. The connection list
 * holds weak references, so live peers can be aborted without finished ones being kept in memory.
 */
#include "vexora/devserver/TcpGameServer.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <atomic>
#include <thread>
#include <vector>

#include "detail/TcpServerConnection.h"
#include "vexora/devserver/GameServer.h"

namespace vexora {

namespace {

std::string FormatEndPoint(const asio::ip::tcp::endpoint& end) {
  const asio::ip::address address = end.address();
  std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return host + ":" + std::to_string(end.port());
}

}  // namespace

struct TcpGameServer::Impl {
  Impl(GameServer& game, const std::string& host, std::uint16_t port)
      : server(game), acceptor(io), work(asio::make_work_guard(io)) {
    const asio::ip::tcp::endpoint end(asio::ip::make_address(host), port);
    acceptor.open(end.protocol());
    acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    acceptor.bind(end);
    acceptor.listen();
    // Port 0 makes the system choose a free port, so the real one is read back for port() to
    // report.
    bound = acceptor.local_endpoint();
    Accept();
    thread = std::thread([this] { Run(); });
  }

  void Run() {
    for (;;) {
      try {
        // run() returns once no work is left, which ends the thread; an exception also leaves it,
        // so it is entered again.
        io.run();
        return;
      } catch (const std::exception& e) {
        server.Log(std::string("tcp: ") + e.what());
      }
    }
  }

  void Accept() {
    acceptor.async_accept([this](const asio::error_code& ec, asio::ip::tcp::socket socket) {
      // Closing the acceptor completes the pending accept; returning without queueing another lets
      // run() finish.
      if (!acceptor.is_open()) return;
      if (!ec) {
        asio::error_code ignored;
        const std::string peer = FormatEndPoint(socket.remote_endpoint(ignored));
        auto conn = std::make_shared<detail::TcpServerConnection>(std::move(socket));
        std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
        connections.push_back(conn);
        conn->Start(server.OpenSession(conn, peer));
      }
      Accept();
    });
  }

  void Stop() {
    // The first call does the shutdown, so the destructor may follow an explicit Stop. It must not
    // come from the I/O thread, which cannot join itself.
    if (stopped.exchange(true)) return;
    asio::post(io, [this] {
      asio::error_code ignored;
      acceptor.close(ignored);
      for (const auto& weak : connections)
        if (auto conn = weak.lock()) conn->Abort();
      connections.clear();
    });
    work.reset();
    thread.join();
  }

  GameServer& server;
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  asio::ip::tcp::endpoint bound;
  std::vector<std::weak_ptr<detail::TcpServerConnection>> connections;  // I/O thread only
  std::atomic<bool> stopped{false};
  std::thread thread;
};

TcpGameServer::TcpGameServer(GameServer& server, const std::string& host, std::uint16_t port)
    : impl_(std::make_unique<Impl>(server, host, port)) {}

TcpGameServer::~TcpGameServer() { Stop(); }

std::string TcpGameServer::host() const { return impl_->bound.address().to_string(); }
std::uint16_t TcpGameServer::port() const { return impl_->bound.port(); }
void TcpGameServer::Stop() { impl_->Stop(); }

}  // namespace vexora
