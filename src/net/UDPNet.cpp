#include "vexora/net/UDPNet.h"

#include <pthread.h>

#include <array>
#include <cassert>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>
#include <unordered_map>
#include <utility>

#include "net/detail/FrameDispatch.h"
#include "net/detail/KcpLink.h"
#include "net/detail/UDPNetUpdaterFlags.h"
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

constexpr int kHeartBeatSeconds = 25;
constexpr auto kIdlePoll = std::chrono::milliseconds(5);

}  // namespace

struct UDPNet::Impl {
  // The link of the current connection; replaced by every connect, kept
  // (closed) after CloseAll. Read and replaced on the main thread only; the
  // connection's threads hold their own reference.
  std::shared_ptr<detail::KcpLink> socket;
  std::string Addr;
  std::uint16_t Port = 0;
  std::unordered_map<std::int32_t, MsgHandler> invokeFuncPool;
  ReceiveQueue<UDPNet> receiveQueue;
  // Main thread only.
  detail::FrameDispatch<UDPNet> dispatch{receiveQueue};
  Ref<Transform> obj;
  std::jthread heartBeat;
  std::jthread receiveThread;
  Ref<Updater> lastComponent;
  // The flags of lastComponent; they outlive the component.
  std::shared_ptr<detail::UDPNetUpdaterFlags> lastFlags;
  Action disEvent;
  BuildSettings::Bytes8 key{};
  BuildSettings::Bytes8 iv{};
  bool needCode = true;
  Action dataReceiveInvoke;
  // Both belong to the receive thread alone.
  ReassemblyBuffer buffer;
  std::array<std::uint8_t, kReadSize> buffer_cache{};
  // Serialises every operation on the link.
  std::mutex locker;
  // Written by one heartbeat thread at a time (each is joined before the next starts).
  std::atomic<std::int64_t> lastSendSec{0};

  std::shared_ptr<Clock> clock;
  std::shared_ptr<WallClock> wallClock;

  std::uint32_t NowMs() const {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(clock->Now() * 1000.0)));
  }

  // Sends through `link` under the lock; an error marks `flags` failed.
  void SendThrough(detail::KcpLink& link, std::span<const std::uint8_t> bytes, detail::UDPNetUpdaterFlags* flags) {
    try {
      std::lock_guard lock(locker);
      link.Send(bytes, NowMs());
    } catch (const std::exception&) {
      if (flags != nullptr) flags->connectError.store(true);
    }
  }

  void CheckHearBeat(std::stop_token stop, std::shared_ptr<detail::KcpLink> link,
                     std::shared_ptr<detail::UDPNetUpdaterFlags> flags) {
    while (clock->SleepFor(1.0, stop)) {
      // Unix seconds, rounded to the nearest second.
      const std::int64_t now = (wallClock->UnixMillis() + 500) / 1000;
      if (now - lastSendSec.load() < kHeartBeatSeconds) continue;
      lastSendSec.store(now);
      SendThrough(*link, heartBeatBytes, flags.get());
      flags->HeartBeatNoReply.fetch_add(1);
    }
  }

  // One read from the link into `buffer_cache`, at most `room` bytes, under
  // the lock. An error counts as a read that found nothing. With
  // `streamPaused` the link only takes in datagrams (and acknowledges them)
  // and leaves the stream unread, so its receive window fills and closes.
  int ReadFromServer(detail::KcpLink& link, std::size_t room, bool streamPaused) {
    std::lock_guard lock(locker);
    try {
      if (streamPaused) {
        link.Poll(NowMs());
        return 0;
      }
      const int n = link.Receive(std::span<std::uint8_t>(buffer_cache.data(), room), NowMs());
      return n > 0 ? n : 0;
    } catch (const std::exception&) {
      return 0;
    }
  }

  // Ends the connection from the receive thread: the link refuses further
  // use and the Updater reports the loss.
  void LoseLink(detail::KcpLink& link, detail::UDPNetUpdaterFlags& flags, const std::string& why) {
    Logger::Error(why);
    {
      std::lock_guard lock(locker);
      link.Fail();
    }
    flags.connectError.store(true);
  }

  void ReceiveLoop(std::stop_token stop, std::shared_ptr<detail::KcpLink> link,
                   std::shared_ptr<detail::UDPNetUpdaterFlags> flags) {
    buffer.SetFill(0);
    bool paused = false;
    while (!stop.stop_requested()) {
      // Read no more than fits behind the fill level, so nothing is ever
      // written past the buffer and no byte of the stream is dropped.
      const std::size_t room = std::min(buffer_cache.size(), buffer.FreeSpace().size());
      if (room == 0) {
        // The frame at the front is longer than the whole buffer: it can
        // never complete, and nothing behind it can be read.
        LoseLink(*link, *flags,
                 "frame larger than the receive buffer (" + std::to_string(ReassemblyBuffer::kSize) +
                     " bytes); connection lost");
        return;
      }
      // While the main thread is behind, the stream stays in the link and
      // the server is held back by the closed window.
      paused = paused ? !receiveQueue.Drained() : receiveQueue.Saturated();
      const int n = ReadFromServer(*link, room, paused);
      if (n > 0) {
        buffer.Append(std::span<const std::uint8_t>(buffer_cache.data(), static_cast<std::size_t>(n)));
        bool broken = false;
        ReadBuffer<UDPNet>(buffer, key, iv, needCode, receiveQueue, &broken);
        if (broken) {
          LoseLink(*link, *flags, "UDPNet: a frame length below 4 broke the stream; connection lost");
          return;
        }
        continue;
      }
      if (buffer.fill() == 0 || paused) {
        // Wakes as soon as a datagram arrives, or after the poll interval.
        link->WaitReadable(kIdlePoll);
      } else {
        // A partial frame is held: read again at once.
        std::this_thread::yield();
      }
    }
  }
};

UDPNet::UDPNet() : impl_(std::make_unique<Impl>()) {
  Engine& engine = Engine::Current();
  impl_->clock = engine.sharedClock();
  impl_->wallClock = engine.sharedWallClock();
  const BuildSettings& settings = Application::buildSettings();
  impl_->key = settings.NetKey();
  impl_->iv = settings.NetIV();
}

UDPNet::~UDPNet() {
  StopThreads();
  if (impl_->socket) {
    std::lock_guard lock(impl_->locker);
    impl_->socket->Close();
  }
}

std::shared_ptr<UDPNet> UDPNet::NewInstance(std::string addr, std::int32_t port, Transform* trans,
                                            Action connected) {
  assert(trans != nullptr && "UDPNet::NewInstance needs a host transform");
  std::shared_ptr<UDPNet> udp(new UDPNet());
  udp->impl_->Addr = std::move(addr);
  udp->impl_->Port = static_cast<std::uint16_t>(port);
  udp->AttachUpdater(trans);
  udp->ConnectToServer(std::move(connected));
  udp->impl_->obj = trans;
  return udp;
}

void UDPNet::ChangeAddrPort(std::string addr, std::int32_t port) {
  impl_->Addr = std::move(addr);
  impl_->Port = static_cast<std::uint16_t>(port);
}

const std::string& UDPNet::GetNetAddr() const { return impl_->Addr; }

std::int32_t UDPNet::GetNetPort() const { return impl_->Port; }

std::string UDPNet::GetNetUrl() const { return impl_->Addr + ":" + std::to_string(impl_->Port); }

void UDPNet::RegisterFunc(std::int32_t msgId, MsgHandler func_) { impl_->invokeFuncPool[msgId] = std::move(func_); }

void UDPNet::SetReceiveInvoke(Action call) { impl_->dataReceiveInvoke = std::move(call); }

void UDPNet::SendDataToServer(std::span<const std::uint8_t> bytes) {
  if (!impl_->socket) {
    if (impl_->lastFlags) impl_->lastFlags->connectError.store(true);
    return;
  }
  impl_->SendThrough(*impl_->socket, bytes, impl_->lastFlags.get());
}

void UDPNet::OnDisconnected(Action call) {
  impl_->disEvent = std::move(call);
  if (Updater* u = lastComponent()) u->ListenDisConnected(impl_->disEvent);
}

void UDPNet::Reconnect(Action connted) {
  if (IsConnected()) return;
  CloseAll();
  // One component per connection: the old one stops serving at once and
  // goes at the end of the frame, so no two Updaters drive the same link.
  Updater* old = lastComponent();
  if (Transform* host = impl_->obj.get()) AttachUpdater(host);
  if (old != nullptr && old != lastComponent()) {
    old->udp.reset();
    Object::Destroy(old);
  }
  OnDisconnected(impl_->disEvent);
  ConnectToServer(std::move(connted));
}

void UDPNet::CloseAll() {
  impl_->heartBeat.request_stop();
  impl_->receiveThread.request_stop();
  const std::shared_ptr<detail::KcpLink> link = impl_->socket;
  if (link) {
    try {
      std::lock_guard lock(impl_->locker);
      link->Send(closeBytes, impl_->NowMs());
    } catch (const std::exception& e) {
      Logger::Info(e.what());
    }
  }
  // The threads end before the socket closes: the receive thread waits on
  // the socket outside the lock.
  StopThreads();
  if (link) {
    {
      std::lock_guard lock(impl_->locker);
      link->Close();
    }
    Logger::Error("close");
  }
}

UDPNet::Updater* UDPNet::lastComponent() const { return impl_->lastComponent.get(); }

bool UDPNet::IsConnected() const {
  if (!impl_->socket) return false;
  std::lock_guard lock(impl_->locker);
  return impl_->socket->Connected();
}

void UDPNet::ConnectToServer(Action onConnected) {
  if (impl_->Addr.empty()) {
    Application::Quit();
    return;
  }
  try {
    auto link = std::make_shared<detail::KcpLink>();
    impl_->socket = link;
    {
      std::lock_guard lock(impl_->locker);
      link->Open(impl_->Addr, impl_->Port, impl_->NowMs());
    }
    StartThreads();
    if (Updater* u = lastComponent()) u->SetOnConnected(std::move(onConnected));
    Logger::Info("服务器连接成功");
  } catch (const std::exception& e) {
    Logger::Error(std::string(e.what()) + "\n连接超时，服务器没有响应！线程终结\n" + impl_->Addr + ":" +
                  std::to_string(impl_->Port));
    if (Action dis = impl_->disEvent) dis();
    CloseAll();
  }
}

void UDPNet::StartThreads() {
  std::shared_ptr<detail::KcpLink> link = impl_->socket;
  std::shared_ptr<detail::UDPNetUpdaterFlags> flags = impl_->lastFlags;
  assert(link && flags);
  Impl* impl = impl_.get();
  // Named, so that the threads of a connection can be told apart in a
  // debugger, in /proc and by the tests.
  impl_->heartBeat = std::jthread([impl, link, flags](std::stop_token stop) {
    pthread_setname_np(pthread_self(), kHeartBeatThreadName);
    impl->CheckHearBeat(stop, link, flags);
  });
  impl_->receiveThread = std::jthread([impl, link, flags](std::stop_token stop) {
    pthread_setname_np(pthread_self(), kReceiveThreadName);
    impl->ReceiveLoop(stop, link, flags);
  });
}

void UDPNet::StopThreads() {
  impl_->heartBeat.request_stop();
  impl_->receiveThread.request_stop();
  if (impl_->heartBeat.joinable()) impl_->heartBeat.join();
  if (impl_->receiveThread.joinable()) impl_->receiveThread.join();
  impl_->heartBeat = std::jthread();
  impl_->receiveThread = std::jthread();
}

void UDPNet::AttachUpdater(Transform* host) {
  auto* updater = host->gameObject()->AddComponent<Updater>();
  impl_->lastComponent = updater;
  impl_->lastFlags = updater->flags_;
  updater->SetUdp(shared_from_this());
}

std::size_t UDPNet::PendingMessages() const { return impl_->receiveQueue.Size() + impl_->dispatch.Waiting(); }

bool UDPNet::HasLink() const { return impl_->socket != nullptr; }

void UDPNet::AdvanceTimers() {
  if (!impl_->socket) return;
  std::lock_guard lock(impl_->locker);
  impl_->socket->Update(impl_->NowMs());
}

void UDPNet::StartToReadMsg() {
  Impl& m = *impl_;
  m.dispatch.Run(*m.clock, [&m](ReceiveData& record) {
    if (m.dataReceiveInvoke) {
      Action invoke = m.dataReceiveInvoke;
      invoke();
    }
    if (record.MsgId == heartBeatId) {
      if (m.lastFlags) m.lastFlags->HeartBeatNoReply.store(0);
    } else if (auto it = m.invokeFuncPool.find(record.MsgId); it != m.invokeFuncPool.end()) {
      MsgHandler handler = it->second;  // it may re-register itself
      handler(std::move(record.data));
    } else {
      Logger::Warning("消息id ->" + std::to_string(record.MsgId) + " 没有注册");
    }
  });
}

}  // namespace vexora
