/*
 * Drives a UDPNet client from the engine's frame loop: Update advances the client's timers, turns
 * failures noted in the shared flags into the disconnected callback, fires the connected callback
 * and then lets received messages be dispatched. SetUdp supplies the client; without one Update
 * does nothing. Both callbacks are one-shot and have to be set again to be heard again.
 */
#include <utility>

#include "net/detail/UDPNetUpdaterFlags.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Transform.h"
#include "vexora/net/UDPNet.h"

namespace vexora {

// HeartBeatNoReply refers into the shared flags, so flags_ has to be initialised before it.
UDPNet::Updater::Updater()
    : flags_(std::make_shared<detail::UDPNetUpdaterFlags>()), HeartBeatNoReply(flags_->HeartBeatNoReply) {}

UDPNet::Updater::~Updater() = default;

void UDPNet::Updater::SetUdp(std::shared_ptr<UDPNet> served) {
  udp = std::move(served);
  init = false;
  if (transform()->parent() != nullptr) transform()->SetParent(nullptr);
  SceneManager::DontDestroyOnLoad(gameObject());
}

void UDPNet::Updater::SetOnConnected(Action a) { connected = std::move(a); }

void UDPNet::Updater::ListenDisConnected(Action dis) { disconnected = std::move(dis); }

void UDPNet::Updater::ConnectedFailed() { flags_->connectError.store(true); }

void UDPNet::Updater::Update() {
  // Held for the whole step: a callback may hand the client to a new Updater.
  const std::shared_ptr<UDPNet> client = udp;
  if (!client || !client->HasLink()) return;
  client->AdvanceTimers();
  const bool linkConnected = client->IsConnected();
  // init tells a lost link from one not up yet: before the first connected frame, only
  // connectError reports a failure.
  if (flags_->connectError.load() || (init && !linkConnected)) {
    OnConnectedFailed();
    return;
  }
  if (!linkConnected) return;
  // Three unanswered heartbeats are tolerated; the fourth ends the connection.
  if (HeartBeatNoReply.load() > 3) {
    OnConnectedFailed();
    client->CloseAll();
    return;
  }
  init = true;
  if (connected) {
    // Emptied before the call, so that a callback stored from inside it is kept for later.
    Action call = std::exchange(connected, nullptr);
    call();
    if (udp != client) return;  // the callback reconnected: the new Updater dispatches
  }
  client->StartToReadMsg();
}

void UDPNet::Updater::OnConnectedFailed() {
  flags_->connectError.store(false);
  // Disarmed before the call, so a callback that arms it again stays armed.
  Action call = std::exchange(disconnected, nullptr);
  HeartBeatNoReply.store(0);
  if (call) call();
}

void UDPNet::Updater::OnApplicationFocus(bool focused) {
  if (!focused) return;
  const std::shared_ptr<UDPNet> client = udp;
  if (!client) return;
  if (!client->IsConnected()) {
    OnConnectedFailed();
    client->CloseAll();
    return;
  }
  client->SendDataToServer(heartBeatBytes);
  HeartBeatNoReply.fetch_add(1);
}

void UDPNet::Updater::OnApplicationQuit() {
  if (const std::shared_ptr<UDPNet> client = udp) client->CloseAll();
}

}  // namespace vexora
