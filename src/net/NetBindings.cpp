// Module "net": the game-server clients. Bytes are script strings.
//
//   TcpNet.NewInstance(addr, port, transform [, connected]) -> client
//   UDPNet.NewInstance(addr, port, transform [, connected]) -> client
//   client:ChangeAddrPort(addr, port), client:GetNetAddr(), client:GetNetPort(),
//   client:GetNetUrl()
//   tcp:RegistFunc(id, handler), udp:RegisterFunc(id, handler)
//       handler(payload): the decrypted payload, "" for an empty one, nil
//       when it could not be decrypted
//   client:SetReceiveInvoke(f), client:OnDisconnected(f),
//   client:Reconnect([connected]), client:CloseAll()
//   client:SendDataToServer(frame)   a complete frame, sent as it is
//   TcpNet.DecryptFromBytes(bytes, key, iv) -> bytes or nil (also UDPNet.)
//   TcpNet.IntoBytesBigEnd(n) -> 4 bytes; TcpNet.BytesToIntBigEnd(bytes) -> n or nil
//   TcpNet.heartBeatId, TcpNet.heartBeatBytes, TcpNet.closeBytes (read-only)
// Handlers and callbacks run on the main thread, in the frame in which the
// client's Updater dispatches; one that raises an error is logged and the
// dispatch goes on. A client handle keeps its client alive; so does the
// Updater on its host object.

#include "vexora/net/NetBindings.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "vexora/core/BindingModule.h"
#include "vexora/core/Engine.h"
#include "vexora/core/Transform.h"
#include "vexora/net/TcpNet.h"
#include "vexora/net/UDPNet.h"
#include "vexora/net/WireFormat.h"

namespace vexora {
namespace {

using Payload = std::optional<std::vector<std::uint8_t>>;

template <class Net>
struct NetTraits;
template <>
struct NetTraits<TcpNet> {
  static constexpr const char* kName = "TcpNet";
  static constexpr const char* kRegister = "RegistFunc";  // each client keeps its own spelling
  static void Register(TcpNet& net, std::int32_t id, TcpNet::MsgHandler handler) {
    net.RegistFunc(id, std::move(handler));
  }
};
template <>
struct NetTraits<UDPNet> {
  static constexpr const char* kName = "UDPNet";
  static constexpr const char* kRegister = "RegisterFunc";
  static void Register(UDPNet& net, std::int32_t id, UDPNet::MsgHandler handler) {
    net.RegisterFunc(id, std::move(handler));
  }
};

// The client a method is called on; the handle keeps it alive for the call.
template <class Net>
std::shared_ptr<Net> Self(ScriptCall& c) {
  std::shared_ptr<Net> net = c.Shared<Net>(1);
  if (!net) c.Fail(1, NetTraits<Net>::kName);
  return net;
}

// A one-shot callback of the client; nil gives none.
template <class Net>
typename Net::Action ActionAt(ScriptCall& c, int index, const char* what) {
  ScriptFunctionRef f = c.Function(index, std::string(NetTraits<Net>::kName) + " " + what);
  if (!f) return {};
  return [f] { f.Call(); };
}

template <class Net>
void NewInstance(ScriptCall& c) {
  if (!Engine::TryCurrent()) throw std::runtime_error("no engine is running");
  const std::string addr(c.Text(1));
  const std::int32_t port = c.Int32(2);
  Transform* trans = c.CheckObject<Transform>(3, "Transform");
  typename Net::Action connected = ActionAt<Net>(c, 4, "connected");
  ScriptValue<std::shared_ptr<Net>>::Push(c, Net::NewInstance(addr, port, trans, std::move(connected)));
}

template <class Net>
void RegisterHandler(ScriptCall& c) {
  auto net = Self<Net>(c);
  const std::int32_t id = c.Int32(2);
  if (c.IsNil(3)) c.Fail(3, "function");
  ScriptFunctionRef handler = c.Function(3, std::string(NetTraits<Net>::kName) + " handler " + std::to_string(id));
  NetTraits<Net>::Register(*net, id, [handler](Payload data) {
    handler.Call([&data](ScriptCall& args) {
      if (data)
        args.PushBytes(*data);
      else
        args.PushNil();
    });
  });
}

template <class Net>
void SetReceiveInvoke(ScriptCall& c) {
  auto net = Self<Net>(c);
  net->SetReceiveInvoke(ActionAt<Net>(c, 2, "receive invoke"));
}

template <class Net>
void OnDisconnected(ScriptCall& c) {
  auto net = Self<Net>(c);
  net->OnDisconnected(ActionAt<Net>(c, 2, "disconnected"));
}

template <class Net>
void Reconnect(ScriptCall& c) {
  auto net = Self<Net>(c);
  net->Reconnect(ActionAt<Net>(c, 2, "connected"));
}

Payload DecryptFromBytes(std::span<const std::uint8_t> data, std::span<const std::uint8_t> key,
                         std::span<const std::uint8_t> iv) {
  return WireFormat::DecryptFromBytes(data, key, iv);
}
std::vector<std::uint8_t> IntoBytesBigEnd(std::int32_t n) {
  const auto bytes = WireFormat::IntoBytesBigEnd(n);
  return {bytes.begin(), bytes.end()};
}
std::optional<std::int32_t> BytesToIntBigEnd(std::span<const std::uint8_t> bytes) {
  return WireFormat::BytesToIntBigEnd(bytes);
}
std::int32_t HeartBeatId() { return WireFormat::heartBeatId; }
std::span<const std::uint8_t> HeartBeatBytes() { return WireFormat::heartBeatBytes; }
std::span<const std::uint8_t> CloseBytes() { return WireFormat::closeBytes; }

template <class Net>
void Declare(BindingModule& module) {
  module.Class<Net>(NetTraits<Net>::kName)
      .Function("NewInstance", &NewInstance<Net>)
      .template Function<&DecryptFromBytes>("DecryptFromBytes")
      .template Function<&IntoBytesBigEnd>("IntoBytesBigEnd")
      .template Function<&BytesToIntBigEnd>("BytesToIntBigEnd")
      .template Property<&HeartBeatId>("heartBeatId")
      .template Property<&HeartBeatBytes>("heartBeatBytes")
      .template Property<&CloseBytes>("closeBytes")
      .template Method<&Net::ChangeAddrPort>("ChangeAddrPort")
      .template Method<&Net::GetNetAddr>("GetNetAddr")
      .template Method<&Net::GetNetPort>("GetNetPort")
      .template Method<&Net::GetNetUrl>("GetNetUrl")
      .Method(NetTraits<Net>::kRegister, &RegisterHandler<Net>)
      .Method("SetReceiveInvoke", &SetReceiveInvoke<Net>)
      .template Method<&Net::SendDataToServer>("SendDataToServer")
      .Method("OnDisconnected", &OnDisconnected<Net>)
      .Method("Reconnect", &Reconnect<Net>)
      .template Method<&Net::CloseAll>("CloseAll");
}

}  // namespace

void RegisterNetBindings() {
  BindingRegistry::Register("net", 1, [](BindingModule& module) {
    Declare<TcpNet>(module);
    Declare<UDPNet>(module);
  });
}

}  // namespace vexora
