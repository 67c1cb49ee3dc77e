#pragma once
// TcpNet: the client's TCP connection to the game server, and its per-frame
// component TcpNet::Updater.
//
// The gameplay scripts make a client with NewInstance, register one handler
// per message id, send complete frames (layout in WireFormat.h) and are told
// once when the connection is lost. Every public operation is called on the
// main thread.
//
// Threads. Each client owns one I/O thread, which runs the connect, receive
// and send completions and is the only user of the socket and of the
// reassembly buffer; public calls post their socket work onto it. Each
// connect completion starts a heartbeat thread that wakes every second
// through the engine's clock and sends a heartbeat every 25 s (by the
// engine's wall clock, in whole Unix seconds); it is stopped, at once, when
// the socket is closed. Received frames are cut on the I/O thread and
// handed over through `receiveQueue` as pooled TcpNet::ReceiveData records;
// the Updater drains that queue once per frame on the main thread, calls
// the handlers there and raises the one-shot connected and disconnected
// callbacks there. The failure flag, the heartbeat count, the background
// flag and the stored connected callback are atomics.
//
// Hostile or broken servers. A frame length of 1 to 3 (no room for the
// message id) breaks the stream: the connection counts as lost, as after a
// read of zero bytes. While more than 65,536 records or 4 MiB of payload
// wait undispatched, the I/O thread stops reading, so TCP's flow control
// holds a flooding server back; it reads again once half of that has been
// dispatched. At most 8 MiB of sends may wait for a server that does not
// read; a send past that marks the connection failed.
//
// Each socket carries a generation. Closing a socket (closeSocket,
// Reconnect) moves the client to a new generation, so completions and
// heartbeats of a socket that has since been closed are ignored and never
// mark the current connection failed.
//
// Ownership. NewInstance returns a shared client; its Updater holds another
// reference, so the client lives while either is kept. Destroying the last
// reference stops both threads and closes the socket without a close frame.
// Handlers and callbacks run on the main thread; received payloads belong
// to the handler that receives them.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/net/ReceiveData.h"
#include "vexora/net/WireFormat.h"

namespace vexora {

class Transform;

namespace detail {
struct TcpUpdaterLink;
}

class TcpNet : public WireFormat, public std::enable_shared_from_this<TcpNet> {
 public:
  class Updater;
  // The received-message record; its pool is shared by every TcpNet.
  using ReceiveData = vexora::ReceiveData<TcpNet>;
  using Action = std::function<void()>;
  // Receives a message's payload: empty for an empty payload, absent when
  // it could not be decrypted. The handler may keep the bytes.
  using MsgHandler = std::function<void(std::optional<std::vector<std::uint8_t>> data)>;

  // Makes a client for `addr` (a numeric IPv4 or IPv6 address; no name
  // lookup) and `port` (cut to its low 16 bits for the socket), attaches a
  // new Updater to the object of `trans` (the object is moved to the scene
  // root and kept across scene loads) and starts connecting. `connected` is called once, on the main thread, in
  // the first frame in which the connection is seen usable.
  // Throws SettingsError when the build settings lack "NetKey" or "NetIV",
  // and std::invalid_argument when `trans` is null or `addr` is not a
  // numeric IP address (the Updater is attached by then, with no socket). An empty `addr` asks the
  // application to quit and makes no socket.
  static std::shared_ptr<TcpNet> NewInstance(const std::string& addr, std::int32_t port, Transform* trans,
                                             Action connected);

  ~TcpNet();
  TcpNet(const TcpNet&) = delete;
  TcpNet& operator=(const TcpNet&) = delete;

  // Replaces address and port for the next Reconnect; the current
  // connection is left alone.
  void ChangeAddrPort(std::string addr, std::int32_t port);
  const std::string& GetNetAddr() const;
  std::int32_t GetNetPort() const;
  // "address:port", as given (the port is not cut here).
  std::string GetNetUrl() const;

  // Registers the handler of `msgId`, replacing an earlier one. A handler
  // may register or replace handlers, even its own, while it runs.
  void RegistFunc(std::int32_t msgId, MsgHandler func_);
  // Called once for every record taken from the queue, heartbeat answers
  // included, before that record is handled.
  void SetReceiveInvoke(Action call);

  // Sends the bytes as they are (the caller builds complete frames). Sends
  // leave in call order and are neither queued while disconnected nor
  // retried: without a connected socket, or when the platform reports a
  // failed send, the connection is marked failed and the Updater reports
  // it in the next frame. An empty send sends nothing and reports nothing.
  void SendDataToServer(std::span<const std::uint8_t> bytes);

  // Stores `call` as the disconnect callback and arms the current Updater
  // with it. It fires at most once, in a frame, until armed again (here or
  // by Reconnect).
  void OnDisconnected(Action call);

  // Closes the current socket (sending the close frame when connected) and
  // connects again to the current address and port, with the same handlers,
  // the same queue of messages not yet dispatched and the same disconnect
  // callback. Attaches a new Updater to the host object when there is none
  // (after CloseAll). The old socket is closed before the new one is made.
  // `connted` is called once when the new connection is seen usable.
  // Throws like NewInstance for an address that is not numeric.
  void Reconnect(Action connted);

  // Destroys the Updater (at the end of the frame) and closes the
  // connection, sending the close frame when connected; the socket is
  // closed when this returns. The client stays usable for Reconnect.
  void CloseAll();

  // The Updater serving this client; null after CloseAll.
  Updater* lastComponent() const;
  // Messages received and not yet dispatched.
  std::size_t PendingMessages() const;

  // The application is in the background: heartbeats are still sent but not
  // counted. Shared by every TcpNet; set by the Updaters' focus moment.
  static inline std::atomic<bool> onBackEnd{false};

 private:
  struct Impl;
  TcpNet();

  void ConnectToServer(Action onConnected);
  void closeSocket();
  void StartToReadMsg();
  bool HasSocket() const;
  bool SocketConnected() const;
  // Makes `updater` the current component; it then serves this client.
  void Adopt(Updater* updater);

  std::unique_ptr<Impl> impl_;
};

// The per-frame component of one client: drains its queue on the main thread
// and raises the one-shot callbacks. Each frame:
//   1. the connection was marked failed: report it (below) and stop;
//   2. no client, or no socket: stop;
//   3. seen connected once since SetTcp and no longer connected: report;
//   4. still connecting: stop;
//   5. four or more heartbeats unanswered: close the socket, leave the
//      client (the component then idles until SetTcp) and report;
//   6. note that it was connected and call `connected` once, if stored;
//   7. dispatch, in arrival order, the records queued when this step began
//      (later arrivals wait for the next frame), stopping early once the
//      step has spent 8 ms by the engine's clock (the rest, in order, go
//      first next frame): a heartbeat answer
//      resets HeartBeatNoReply; any other id goes to its handler, or is
//      dropped with the warning "消息id ->{id} 没有注册".
// Reporting clears the failure flag, resets HeartBeatNoReply and calls the
// disconnect callback, which is disarmed before it is called (so a callback
// that reconnects stays armed for the new connection).
// A handler that throws ends that frame's dispatch (the engine logs the
// exception); its record is freed, not pooled, and the records behind it
// are dispatched in the next frame.
//
// Focus: losing it sets TcpNet::onBackEnd; gaining it clears the flag and,
// with a client, sends one heartbeat at once and counts it. On quit, the
// client's CloseAll runs.
class TcpNet::Updater final : public Behaviour {
 private:
  // Declared first: HeartBeatNoReply refers into it.
  std::shared_ptr<detail::TcpUpdaterLink> link_;

 public:
  Updater();
  ~Updater() override;

  // Serves `tcp` from now on (null: serves nothing) and forgets that it was
  // connected. Moves the host object to the scene root and keeps it across
  // scene loads.
  void SetTcp(std::shared_ptr<TcpNet> tcp);
  // The one-shot connected callback; the connect completion sets it too.
  void SetOnConnected(Action a);
  // Marks the connection failed. Callable from any thread.
  void ConnectedFailed();
  // The one-shot disconnect callback.
  void ListenDisConnected(Action dis);

  // Heartbeats sent and not yet answered. The heartbeat thread adds to it.
  std::atomic<std::int32_t>& HeartBeatNoReply;

  // The client served, or null.
  TcpNet* client() const { return tcp.get(); }

  void Update() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 private:
  friend class TcpNet;
  void OnConnectedFailed();

  std::shared_ptr<TcpNet> tcp;
  Action disconnected;
  bool init = false;
};

}  // namespace vexora
