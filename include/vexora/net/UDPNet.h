#pragma once
// The client's connection to the game server over KCP (reliable, ordered
// delivery in UDP datagrams). Same contract as the TCP client: complete
// frames out with SendDataToServer, one handler per message id, dispatch and
// the one-shot connected/disconnected callbacks on the main thread through
// the per-frame component UDPNet::Updater (below), and a heartbeat every
// 25 s.
//
// Threads. Every public operation runs on the main thread. Each connection
// has a heartbeat thread (1 s ticks on the engine's clock, so tests run in
// virtual time) and a receive thread that polls the link, cuts frames and
// queues them. One lock serialises every operation on the KCP link (read,
// send, timer advance, close); the Updater advances the link's timers each
// frame with the engine clock's milliseconds.
//
// Ownership. NewInstance returns a shared handle; the Updater keeps one too,
// so the client lives while its component does. Destroying the last handle
// ends the connection's threads and closes the socket without a close
// frame. Handlers receive the payload by value and own it.
//
// Connected means opened: the link reports itself connected from a
// successful open, before any answer. A lost server shows through four
// unanswered heartbeats (about 76 s), a failed send, a frame too large for
// the reassembly buffer, a frame length of 1 to 3 (no room for the id: the
// stream is broken), more than 8 MiB of sends waiting for the server's
// window, or the KCP core giving the link up as dead; the Updater then
// fires `disconnected` once.
//
// While more than 65,536 records or 4 MiB of payload wait undispatched, the
// receive thread leaves the stream in the link (still acknowledging what
// arrives), so the link's receive window closes and holds the server back;
// it reads again once half of that has been dispatched, and the reopened
// window is reported at once. When nothing can be read, the receive thread
// waits up to 5 ms for a datagram, waking as soon as one arrives.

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
#include "vexora/net/ReceiveData.h"
#include "vexora/net/WireFormat.h"

namespace vexora {

class Transform;

namespace detail {
struct UDPNetUpdaterFlags;
}

class UDPNet final : public WireFormat, public std::enable_shared_from_this<UDPNet> {
 public:
  class Updater;
  // The received-message record; its pool is shared by every UDPNet.
  using ReceiveData = vexora::ReceiveData<UDPNet>;
  using Action = std::function<void()>;
  // Receives a message's payload: empty for an empty payload, absent when
  // it could not be decrypted. The handler may keep the bytes.
  using MsgHandler = std::function<void(std::optional<std::vector<std::uint8_t>> data)>;

  // Size of one read from the link (`buffer_cache`).
  static constexpr std::size_t kReadSize = 1200;
  // Names of each connection's two threads (as the system shows them).
  static constexpr const char* kHeartBeatThreadName = "udpnet-beat";
  static constexpr const char* kReceiveThreadName = "udpnet-recv";

  // Makes a client for addr:port (the port cut to its low 16 bits), attaches
  // a new Updater to the object of `trans` and connects. `connected` is
  // called once on the main thread, in the first frame after a successful
  // open. An empty addr asks the application to quit and connects nothing.
  // The key and IV come from the engine's build settings (NetKey, NetIV);
  // SettingsError propagates when they are missing. `trans` must be live.
  static std::shared_ptr<UDPNet> NewInstance(std::string addr, std::int32_t port, Transform* trans,
                                             Action connected);

  ~UDPNet();
  UDPNet(const UDPNet&) = delete;
  UDPNet& operator=(const UDPNet&) = delete;

  // Used by the next Reconnect.
  void ChangeAddrPort(std::string addr, std::int32_t port);
  const std::string& GetNetAddr() const;
  std::int32_t GetNetPort() const;
  // "host:port".
  std::string GetNetUrl() const;

  // Registers the handler of `msgId`, replacing an earlier one.
  void RegisterFunc(std::int32_t msgId, MsgHandler func_);
  // Called once for every record the Updater takes from the queue.
  void SetReceiveInvoke(Action call);

  // Sends `bytes` unchanged (a complete frame) through the link. Any error
  // (no link, link closed or failed) marks the connection failed on the
  // current Updater, which reports it in the next frame.
  void SendDataToServer(std::span<const std::uint8_t> bytes);

  // Stores `call` for later connections and arms the current Updater.
  void OnDisconnected(Action call);

  // Does nothing while the link is connected. Otherwise closes, replaces the
  // Updater by a new one on the same object (the old one is destroyed),
  // re-arms it with the stored disconnect callback and connects again.
  void Reconnect(Action connted);

  // Sends the close frame, closes the link and ends the connection's
  // threads. The Updater stays and keeps serving this client.
  void CloseAll();

  // The current Updater; absent once destroyed.
  Updater* lastComponent() const;
  // Whether there is a link and it reports itself connected.
  bool IsConnected() const;
  // Messages received and not yet dispatched.
  std::size_t PendingMessages() const;

 private:
  friend class Updater;
  struct Impl;

  UDPNet();
  void ConnectToServer(Action onConnected);
  void StartThreads();
  void StopThreads();
  void AttachUpdater(Transform* host);
  bool HasLink() const;
  void AdvanceTimers();
  // Dispatches every queued record; used by the Updater.
  void StartToReadMsg();

  std::unique_ptr<Impl> impl_;
};

// The per-frame component of one client. Each frame, on the main thread:
//   1. no client, or no link: stop;
//   2. advance the link's timers;
//   3. the connection was marked failed, or it was seen connected since
//      SetUdp and the link no longer reports itself connected: report
//      (below) and stop;
//   4. link not connected: stop;
//   5. more than three heartbeats unanswered: report, close the client
//      (CloseAll) and stop; the component keeps serving it;
//   6. note that it was connected and call `connected` once, if stored;
//   7. dispatch, in arrival order, the records queued when this step began,
//      stopping early once it has spent 8 ms by the engine's clock (the
//      rest wait, in order, for the next frame): a heartbeat answer
//      (id 10) resets HeartBeatNoReply of the client's current Updater and
//      reaches no handler; any other id goes to its handler, or is dropped
//      with the warning "消息id ->{id} 没有注册".
// Reporting clears the failure flag, resets HeartBeatNoReply and calls the
// disconnect callback, which is disarmed before it is called (so it fires
// at most once until armed again, and a callback that arms it again stays
// armed). After a failure the component keeps reporting in every frame in
// which the link is down, but only the first report finds it armed.
// A handler that throws ends that frame's dispatch (the engine logs the
// exception); its record is freed, not pooled, and the records behind it
// are dispatched in the next frame.
//
// Focus: gaining it sends one heartbeat at once and counts it, or, with the
// link down, reports and closes the client; losing it does nothing (every
// heartbeat counts). On quit, the client's CloseAll runs.
class UDPNet::Updater final : public Behaviour {
 private:
  // Declared first: HeartBeatNoReply refers into it. Shared with the
  // connection's threads, so their writes stay valid after the component
  // is destroyed.
  std::shared_ptr<detail::UDPNetUpdaterFlags> flags_;

 public:
  Updater();
  ~Updater() override;

  // Serves `udp` from now on (null: serves nothing) and forgets that it was
  // connected. Moves the host object to the scene root and keeps it across
  // scene loads.
  void SetUdp(std::shared_ptr<UDPNet> udp);
  // The one-shot connected callback; the connect sets it.
  void SetOnConnected(Action a);
  // Marks the connection failed; reported in the next frame.
  void ConnectedFailed();
  // The one-shot disconnect callback.
  void ListenDisConnected(Action dis);

  // Heartbeats sent and not yet answered. The heartbeat thread adds to it.
  std::atomic<std::int32_t>& HeartBeatNoReply;

  // The client served, or null.
  UDPNet* client() const { return udp.get(); }

  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  friend class UDPNet;
  void OnConnectedFailed();

  std::shared_ptr<UDPNet> udp;
  Action connected;
  Action disconnected;
  bool init = false;
};

}  // namespace vexora
