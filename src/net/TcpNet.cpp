#include "vexora/net/TcpNet.h"

#include <asio/connect.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <cmath>
#include <future>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <utility>

#include "net/detail/FrameDispatch.h"
#include "net/detail/TcpConnection.h"
#include "net/detail/TcpUpdaterLink.h"
#include "vexora/core/Application.h"
#include "vexora/core/BuildSettings.h"
#include "vexora/core/Clock.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/Transform.h"
#include "vexora/net/ReadBuffer.h"
#include "vexora/net/ReassemblyBuffer.h"
#include "vexora/net/ReceiveQueue.h"

namespace vexora {

namespace {

using detail::TcpConnection;
using Bytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const Bytes>;

constexpr std::int64_t kHeartbeatSeconds = 25;
// Bytes a connection may hold back for a server that does not read.
constexpr std::size_t kMaxQueuedSendBytes = std::size_t{8} << 20;

std::string FormatEndPoint(const asio::ip::tcp::endpoint& end) {
  const asio::ip::address address = end.address();
  std::string host = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  return host + ":" + std::to_string(end.port());
}

// Unix time in whole seconds, rounded to the nearest.
std::int64_t UnixSeconds(const WallClock& wall) {
  return static_cast<std::int64_t>(std::llround(static_cast<double>(wall.UnixMillis()) / 1000.0));
}

const SharedBytes& HeartbeatFrame() {
  static const SharedBytes frame =
      std::make_shared<const Bytes>(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end());
  return frame;
}

}  // namespace

struct TcpNet::Impl {
  Impl()
      : key(Application::buildSettings().NetKey()),
        iv(Application::buildSettings().NetIV()),
        clock(Engine::Current().sharedClock()),
        wallClock(Engine::Current().sharedWallClock()),
        work(asio::make_work_guard(io)) {
    ioThread = std::thread([this] { RunIo(); });
  }

  // ---- I/O thread
  void RunIo();
  void StartConnect(const std::shared_ptr<TcpConnection>& conn, Action onConnected);
  void OnConnect(const std::shared_ptr<TcpConnection>& conn, const asio::error_code& ec, Action onConnected);
  void ReceiveMsgFromServer(const std::shared_ptr<TcpConnection>& conn);
  // Starts reading again after a flood stopped it, if the socket is live.
  void ResumeReceive();
  void WriteNext(const std::shared_ptr<TcpConnection>& conn);
  void CloseOnIo(TcpConnection& conn, bool sendCloseFrame);
  // ---- any thread
  void Fail(TcpConnection& conn);
  void MarkFailed(std::uint64_t gen);
  void Send(const std::shared_ptr<TcpConnection>& conn, std::uint64_t gen, SharedBytes data);
  void CheckHearBeat(std::stop_token stop, std::uint64_t gen);
  // Runs `f` on the I/O thread and waits for it. Main thread only.
  template <class F>
  void RunOnIo(F&& f);

  // Read-only after construction.
  const BuildSettings::Bytes8 key;
  const BuildSettings::Bytes8 iv;
  const bool needCode = true;
  const std::shared_ptr<Clock> clock;
  const std::shared_ptr<WallClock> wallClock;

  // Main thread only.
  std::string Addr;
  std::int32_t Port = 0;
  asio::ip::tcp::endpoint endPoint;
  std::unordered_map<std::int32_t, std::shared_ptr<const MsgHandler>> invokeFuncPool;
  Ref<Transform> obj;
  Ref<Updater> lastComponent;
  Action disEvent;
  std::shared_ptr<const Action> dataReceiveInvoke;

  // Guards the four fields below it. `socket` and `generation` are written
  // only by the main thread, under the lock, which therefore reads them
  // without it; every other use of the four is under the lock.
  std::mutex mutex;
  std::shared_ptr<TcpConnection> socket;
  std::uint64_t generation = 0;
  std::shared_ptr<detail::TcpUpdaterLink> link;  // of lastComponent
  std::jthread heartBeat;

  ReceiveQueue<TcpNet> receiveQueue;
  // Main thread only.
  detail::FrameDispatch<TcpNet> dispatch{receiveQueue};
  // Set by the I/O thread when a flood stopped its reading; whoever clears
  // it (the main thread after a drain, or the I/O thread itself) resumes.
  std::atomic<bool> readPaused{false};
  std::atomic<std::int64_t> lastSendSec{0};  // heartbeat threads only, one at a time

  // I/O thread only.
  ReassemblyBuffer buffer;
  std::shared_ptr<TcpConnection> pausedConn;
  asio::io_context io;
  asio::executor_work_guard<asio::io_context::executor_type> work;
  std::thread ioThread;
};

// ------------------------------------------------------------------ I/O thread

void TcpNet::Impl::RunIo() {
  for (;;) {
    try {
      io.run();
      return;
    } catch (const std::exception& e) {
      // A completion that throws ends there; the others go on.
      Logger::Error(std::string("TcpNet: ") + e.what());
    }
  }
}

void TcpNet::Impl::StartConnect(const std::shared_ptr<TcpConnection>& conn, Action onConnected) {
  if (conn->closed) return;
  conn->socket.async_connect(conn->endPoint,
                             [this, conn, onConnected = std::move(onConnected)](const asio::error_code& ec) mutable {
                               OnConnect(conn, ec, std::move(onConnected));
                             });
}

void TcpNet::Impl::OnConnect(const std::shared_ptr<TcpConnection>& conn, const asio::error_code& ec,
                             Action onConnected) {
  if (conn->closed) return;
  const bool ok = !ec;
  {
    std::lock_guard lock(mutex);
    if (conn->generation != generation) return;
  }
  // Logged before the outcome is published, so the frame that reports it
  // finds the line written.
  if (ok) {
    Logger::Info("服务器连接成功");
  } else {
    Logger::Info("(" + FormatEndPoint(conn->endPoint) + ")连接失败");
  }
  std::jthread previous;
  {
    std::lock_guard lock(mutex);
    if (conn->generation != generation) return;
    if (ok) {
      asio::error_code ignored;
      conn->socket.set_option(asio::ip::tcp::no_delay(true), ignored);
      // Writes that would block report it instead (see WriteNext).
      conn->socket.non_blocking(true, ignored);
      // Stored before the socket reads as connected, so the frame that first
      // sees it connected also finds the callback.
      if (link) link->SetConnected(std::move(onConnected));
      conn->connected.store(true, std::memory_order_release);
    } else if (link) {
      link->connectError.store(true);
    }
    previous = std::move(heartBeat);
    heartBeat = std::jthread([this, gen = conn->generation](std::stop_token stop) { CheckHearBeat(stop, gen); });
  }
  if (ok) {
    buffer.SetFill(0);
    ReceiveMsgFromServer(conn);
  }
  // `previous` is stopped and joined here.
}

void TcpNet::Impl::ReceiveMsgFromServer(const std::shared_ptr<TcpConnection>& conn) {
  if (conn->closed || !conn->connected.load(std::memory_order_acquire)) return;
  if (receiveQueue.Saturated()) {
    // The main thread is behind: leave the bytes in the socket, so TCP's
    // flow control holds the server back, until the queue has drained.
    // The flag is raised before the second look, so either this thread
    // sees the drain or the main thread sees the flag (and resumes).
    pausedConn = conn;
    readPaused.store(true);
    if (!receiveQueue.Drained() || !readPaused.exchange(false)) return;
    pausedConn.reset();
  }
  const std::span<std::uint8_t> space = buffer.FreeSpace();
  if (space.empty()) {
    // A frame longer than the buffer can never complete: the connection is
    // lost, as after a read of zero bytes.
    Fail(*conn);
    return;
  }
  conn->socket.async_read_some(asio::buffer(space.data(), space.size()),
                               [this, conn](const asio::error_code& ec, std::size_t n) {
                                 if (conn->closed) return;
                                 if (ec || n == 0) {
                                   Fail(*conn);
                                   return;
                                 }
                                 buffer.SetFill(buffer.fill() + n);
                                 bool broken = false;
                                 ReadBuffer<TcpNet>(buffer, key, iv, needCode, receiveQueue, &broken);
                                 if (broken) {
                                   // Every later frame would be cut at the wrong place.
                                   Logger::Error("TcpNet: a frame length below 4 broke the stream; connection lost");
                                   Fail(*conn);
                                   return;
                                 }
                                 ReceiveMsgFromServer(conn);
                               });
}

void TcpNet::Impl::ResumeReceive() {
  std::shared_ptr<TcpConnection> conn = std::move(pausedConn);
  if (conn) ReceiveMsgFromServer(conn);
}

void TcpNet::Impl::WriteNext(const std::shared_ptr<TcpConnection>& conn) {
  // Frames the socket takes at once are written here; only a frame cut
  // short by a full send buffer is finished asynchronously. So `writing`
  // is set only while a frame is partly on the wire.
  while (!conn->outbox.empty()) {
    const SharedBytes data = conn->outbox.front();
    asio::error_code ec;
    std::size_t n = conn->socket.write_some(asio::buffer(*data), ec);
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
      ec = {};
      n = 0;
    }
    if (ec) {
      conn->outbox.clear();
      Fail(*conn);
      return;
    }
    if (n == data->size()) {
      conn->queuedBytes.fetch_sub(data->size());
      conn->outbox.pop_front();
      continue;
    }
    conn->writing = true;
    asio::async_write(conn->socket, asio::buffer(*data) + n,
                      [this, conn, data](const asio::error_code& error, std::size_t written) {
                        if (conn->closed) return;
                        conn->writing = false;
                        if (error || written == 0) {
                          conn->outbox.clear();
                          Fail(*conn);
                          return;
                        }
                        conn->queuedBytes.fetch_sub(data->size());
                        conn->outbox.pop_front();
                        WriteNext(conn);
                      });
    return;
  }
}

void TcpNet::Impl::CloseOnIo(TcpConnection& conn, bool sendCloseFrame) {
  if (conn.closed) return;
  asio::error_code ignored;
  // Not behind a frame that is partly written: that would cut it.
  if (sendCloseFrame && !conn.writing) conn.socket.write_some(asio::buffer(closeBytes), ignored);
  conn.closed = true;
  conn.connected.store(false);
  conn.outbox.clear();
  conn.writing = false;
  conn.socket.close(ignored);
}

// ------------------------------------------------------------------ any thread

void TcpNet::Impl::Fail(TcpConnection& conn) {
  conn.connected.store(false);
  MarkFailed(conn.generation);
}

void TcpNet::Impl::MarkFailed(std::uint64_t gen) {
  std::lock_guard lock(mutex);
  if (gen == generation && link) link->connectError.store(true);
}

void TcpNet::Impl::Send(const std::shared_ptr<TcpConnection>& conn, std::uint64_t gen, SharedBytes data) {
  if (!conn || !conn->connected.load(std::memory_order_acquire)) {
    MarkFailed(gen);
    return;
  }
  // A server that stops reading must not make the client hoard frames:
  // past the bound the connection counts as failed, as a failed send does.
  if (conn->queuedBytes.fetch_add(data->size()) + data->size() > kMaxQueuedSendBytes) {
    conn->queuedBytes.fetch_sub(data->size());
    Logger::Error("TcpNet: more than " + std::to_string(kMaxQueuedSendBytes) +
                  " bytes wait to be sent; connection lost");
    Fail(*conn);
    return;
  }
  asio::post(io, [this, conn, data = std::move(data)]() mutable {
    if (conn->closed) return;
    conn->outbox.push_back(std::move(data));
    if (!conn->writing) WriteNext(conn);
  });
}

void TcpNet::Impl::CheckHearBeat(std::stop_token stop, std::uint64_t gen) {
  // Ticks on a fixed schedule, so a clock that jumps is caught up with one
  // pass per second owed.
  double deadline = clock->Now();
  for (;;) {
    deadline += 1.0;
    if (!clock->SleepUntil(deadline, stop)) return;
    const std::int64_t now = UnixSeconds(*wallClock);
    if (now - lastSendSec.load() < kHeartbeatSeconds) continue;
    lastSendSec.store(now);
    std::shared_ptr<TcpConnection> conn;
    {
      std::lock_guard lock(mutex);
      if (gen != generation) return;
      conn = socket;
    }
    Send(conn, gen, HeartbeatFrame());
    if (!onBackEnd.load()) {
      std::lock_guard lock(mutex);
      if (gen == generation && link) link->HeartBeatNoReply.fetch_add(1);
    }
  }
}

template <class F>
void TcpNet::Impl::RunOnIo(F&& f) {
  std::promise<void> done;
  std::future<void> finished = done.get_future();
  asio::post(io, [&] {
    f();
    done.set_value();
  });
  finished.wait();
}

// ------------------------------------------------------------------ TcpNet

TcpNet::TcpNet() : impl_(std::make_unique<Impl>()) {}

TcpNet::~TcpNet() {
  Impl& m = *impl_;
  std::shared_ptr<TcpConnection> conn;
  std::jthread heartbeat;
  {
    std::lock_guard lock(m.mutex);
    ++m.generation;
    conn = std::move(m.socket);
    heartbeat = std::move(m.heartBeat);
    m.link.reset();
  }
  heartbeat = {};  // stops and joins
  if (conn) asio::post(m.io, [&m, conn] { m.CloseOnIo(*conn, false); });
  m.work.reset();
  m.ioThread.join();
}

std::shared_ptr<TcpNet> TcpNet::NewInstance(const std::string& addr, std::int32_t port, Transform* trans,
                                            Action connected) {
  if (trans == nullptr) throw std::invalid_argument("TcpNet::NewInstance: no host transform");
  std::shared_ptr<TcpNet> client(new TcpNet());
  client->impl_->Addr = addr;
  client->impl_->Port = port;
  Updater* updater = trans->gameObject()->AddComponent<Updater>();
  client->Adopt(updater);
  updater->SetTcp(client);
  client->impl_->obj = trans;
  client->ConnectToServer(std::move(connected));
  return client;
}

void TcpNet::ChangeAddrPort(std::string addr, std::int32_t port) {
  impl_->Addr = std::move(addr);
  impl_->Port = port;
}

const std::string& TcpNet::GetNetAddr() const { return impl_->Addr; }
std::int32_t TcpNet::GetNetPort() const { return impl_->Port; }
std::string TcpNet::GetNetUrl() const { return impl_->Addr + ":" + std::to_string(impl_->Port); }

void TcpNet::RegistFunc(std::int32_t msgId, MsgHandler func_) {
  impl_->invokeFuncPool[msgId] = std::make_shared<const MsgHandler>(std::move(func_));
}

void TcpNet::SetReceiveInvoke(Action call) {
  impl_->dataReceiveInvoke = call ? std::make_shared<const Action>(std::move(call)) : nullptr;
}

void TcpNet::SendDataToServer(std::span<const std::uint8_t> bytes) {
  Impl& m = *impl_;
  if (bytes.empty()) return;
  const std::shared_ptr<TcpConnection>& conn = m.socket;
  if (!conn || !conn->connected.load(std::memory_order_acquire)) {
    m.MarkFailed(conn ? conn->generation : m.generation);
    return;
  }
  m.Send(conn, conn->generation, std::make_shared<const Bytes>(bytes.begin(), bytes.end()));
}

void TcpNet::OnDisconnected(Action call) {
  impl_->disEvent = call;
  if (Updater* updater = impl_->lastComponent.get()) updater->ListenDisConnected(std::move(call));
}

void TcpNet::Reconnect(Action connted) {
  Impl& m = *impl_;
  closeSocket();
  if (!m.lastComponent) {
    Transform* host = m.obj.get();
    if (host == nullptr) {
      Logger::Error("TcpNet.Reconnect: the host object of the Updater no longer exists");
      return;
    }
    Adopt(host->gameObject()->AddComponent<Updater>());
  }
  m.lastComponent->SetTcp(shared_from_this());
  OnDisconnected(m.disEvent);
  ConnectToServer(std::move(connted));
}

void TcpNet::CloseAll() {
  if (Updater* updater = impl_->lastComponent.get()) Object::Destroy(updater);
  Adopt(nullptr);
  closeSocket();
}

TcpNet::Updater* TcpNet::lastComponent() const { return impl_->lastComponent.get(); }
std::size_t TcpNet::PendingMessages() const { return impl_->receiveQueue.Size() + impl_->dispatch.Waiting(); }

void TcpNet::ConnectToServer(Action onConnected) {
  Impl& m = *impl_;
  if (m.Addr.empty()) {
    Application::Quit();
    return;
  }
  asio::error_code ec;
  const asio::ip::address address = asio::ip::make_address(m.Addr, ec);
  if (ec) throw std::invalid_argument("TcpNet: \"" + m.Addr + "\" is not a numeric IP address");
  m.endPoint = asio::ip::tcp::endpoint(address, static_cast<std::uint16_t>(m.Port));

  std::shared_ptr<TcpConnection> conn;
  {
    std::lock_guard lock(m.mutex);
    ++m.generation;
    conn = std::make_shared<TcpConnection>(m.io, m.generation, m.endPoint);
    m.socket = conn;
  }
  conn->socket.open(m.endPoint.protocol(), ec);
  if (ec) {
    Logger::Error(ec.message() + "\n连接超时，服务器没有响应！线程终结\n" + m.Addr + ":" + std::to_string(m.Port));
    if (m.disEvent) {
      Action call = m.disEvent;
      call();
    }
    closeSocket();
    return;
  }
  asio::post(m.io, [&m, conn, onConnected = std::move(onConnected)]() mutable {
    m.StartConnect(conn, std::move(onConnected));
  });
}

void TcpNet::closeSocket() {
  Impl& m = *impl_;
  if (!m.socket) return;
  std::shared_ptr<TcpConnection> conn = m.socket;
  const bool sendCloseFrame = conn->connected.load(std::memory_order_acquire);
  if (!sendCloseFrame) {
    // The close frame cannot be started on a socket that is not connected.
    Logger::Error(asio::error_code(asio::error::not_connected).message());
  }
  std::jthread heartbeat;
  {
    std::lock_guard lock(m.mutex);
    ++m.generation;
    m.socket.reset();
    heartbeat = std::move(m.heartBeat);
    // A failure noted for the socket being closed is not the next one's.
    if (m.link) m.link->connectError.store(false);
  }
  m.RunOnIo([&] { m.CloseOnIo(*conn, sendCloseFrame); });
  Logger::Info("network is closed!");
  // `heartbeat` is stopped and joined here.
}

void TcpNet::StartToReadMsg() {
  Impl& m = *impl_;
  m.dispatch.Run(*m.clock, [&m](ReceiveData& record) {
    if (m.dataReceiveInvoke) {
      std::shared_ptr<const Action> call = m.dataReceiveInvoke;
      (*call)();
    }
    if (record.MsgId == heartBeatId) {
      if (Updater* updater = m.lastComponent.get()) updater->HeartBeatNoReply.store(0);
      return;
    }
    auto it = m.invokeFuncPool.find(record.MsgId);
    if (it != m.invokeFuncPool.end()) {
      // A copy of the handle: the handler may replace itself.
      std::shared_ptr<const MsgHandler> handler = it->second;
      (*handler)(std::move(record.data));
    } else {
      Logger::Warning("消息id ->" + std::to_string(record.MsgId) + " 没有注册");
    }
  });
  if (m.readPaused.load() && m.receiveQueue.Drained() && m.readPaused.exchange(false)) {
    asio::post(m.io, [&m] { m.ResumeReceive(); });
  }
}

bool TcpNet::HasSocket() const { return impl_->socket != nullptr; }

bool TcpNet::SocketConnected() const {
  const std::shared_ptr<TcpConnection>& conn = impl_->socket;
  return conn && conn->connected.load(std::memory_order_acquire);
}

void TcpNet::Adopt(Updater* updater) {
  Impl& m = *impl_;
  m.lastComponent = updater;
  std::lock_guard lock(m.mutex);
  m.link = updater ? updater->link_ : nullptr;
}

}  // namespace vexora
