#include "net/detail/TcpUpdaterLink.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/core/Transform.h"
#include "vexora/net/TcpNet.h"

namespace vexora {

namespace {
constexpr std::int32_t kMaxUnanswered = 4;
}

TcpNet::Updater::Updater()
    : link_(std::make_shared<detail::TcpUpdaterLink>()), HeartBeatNoReply(link_->HeartBeatNoReply) {}

TcpNet::Updater::~Updater() = default;

void TcpNet::Updater::SetTcp(std::shared_ptr<TcpNet> tcp_) {
  tcp = std::move(tcp_);
  init = false;
  if (transform()->parent() != nullptr) transform()->SetParent(nullptr);
  SceneManager::DontDestroyOnLoad(gameObject());
}

void TcpNet::Updater::SetOnConnected(Action a) { link_->SetConnected(std::move(a)); }

void TcpNet::Updater::ConnectedFailed() { link_->connectError.store(true); }

void TcpNet::Updater::ListenDisConnected(Action dis) { disconnected = std::move(dis); }

void TcpNet::Updater::Update() {
  if (link_->connectError.load()) {
    OnConnectedFailed();
    return;
  }
  if (!tcp || !tcp->HasSocket()) return;
  // Kept for this frame: a callback may make this component forget it.
  const std::shared_ptr<TcpNet> client = tcp;
  const bool connected = client->SocketConnected();
  if (init && !connected) {
    OnConnectedFailed();
    return;
  }
  if (!connected) return;
  if (HeartBeatNoReply.load() >= kMaxUnanswered) {
    // Closed and left before the report, so that a disconnect callback that
    // reconnects keeps its new connection.
    client->closeSocket();
    tcp.reset();
    OnConnectedFailed();
    return;
  }
  init = true;
  if (std::unique_ptr<Action> call = link_->TakeConnected()) (*call)();
  client->StartToReadMsg();
}

void TcpNet::Updater::OnConnectedFailed() {
  link_->connectError.store(false);
  // Disarmed before the call: a callback that arms it again stays armed.
  Action call = std::move(disconnected);
  disconnected = nullptr;
  HeartBeatNoReply.store(0);
  if (call) call();
}

void TcpNet::Updater::OnApplicationFocus(bool focus) {
  if (!focus) {
    onBackEnd.store(true);
    return;
  }
  onBackEnd.store(false);
  if (tcp) {
    tcp->SendDataToServer(heartBeatBytes);
    HeartBeatNoReply.fetch_add(1);
  }
}

void TcpNet::Updater::OnApplicationQuit() {
  if (const std::shared_ptr<TcpNet> client = tcp) client->CloseAll();
}

}  // namespace vexora
