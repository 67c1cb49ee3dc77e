// Module "net": the game-server clients. Bytes are Lua strings.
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

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "script/detail/BuiltinBindings.h"
#include "script/detail/LuaSupport.h"
#include "vexora/core/Transform.h"
#include "vexora/net/TcpNet.h"
#include "vexora/net/UDPNet.h"
#include "vexora/net/WireFormat.h"
#include "vexora/script/ScriptCallback.h"
#include "vexora/script/ScriptStack.h"

namespace vexora::detail {
namespace {

using Payload = std::optional<std::vector<std::uint8_t>>;

template <class Net>
struct NetTraits;
template <>
struct NetTraits<TcpNet> {
  static constexpr const char* kName = "TcpNet";
  static void Register(TcpNet& net, std::int32_t id, TcpNet::MsgHandler handler) {
    net.RegistFunc(id, std::move(handler));
  }
};
template <>
struct NetTraits<UDPNet> {
  static constexpr const char* kName = "UDPNet";
  static void Register(UDPNet& net, std::int32_t id, UDPNet::MsgHandler handler) {
    net.RegisterFunc(id, std::move(handler));
  }
};

std::string_view CheckText(lua_State* L, int idx) {
  std::size_t size = 0;
  const char* text = luaL_checklstring(L, idx, &size);
  return {text, size};
}

void PushText(lua_State* L, std::string_view text) { lua_pushlstring(L, text.data(), text.size()); }

template <class Net>
Net& Self(lua_State* L) {
  std::shared_ptr<Net> net = ScriptStack::ToShared<Net>(L, 1);
  if (!net) ScriptStack::CheckFailed(L, 1, NetTraits<Net>::kName);
  // The handle at index 1 keeps the client alive for the call.
  return *net;
}

// A one-shot callback of the client; nil gives none.
template <class Net>
typename Net::Action ActionAt(lua_State* L, int idx, const char* what) {
  ScriptCallback callback = ScriptCallback::From(L, idx, std::string(NetTraits<Net>::kName) + " " + what);
  if (!callback) return {};
  return [callback] { callback.Call(); };
}

template <class Net>
int NewInstance(lua_State* L) {
  RequireEngine(L);
  const std::string addr(CheckText(L, 1));
  const std::int32_t port = ScriptStack::CheckInt32(L, 2);
  Transform* trans = ScriptStack::CheckObject<Transform>(L, 3, "Transform");
  typename Net::Action connected = ActionAt<Net>(L, 4, "connected");
  ScriptStack::PushShared<Net>(L, Net::NewInstance(addr, port, trans, std::move(connected)), NetTraits<Net>::kName);
  return 1;
}

template <class Net>
int ChangeAddrPort(lua_State* L) {
  Net& net = Self<Net>(L);
  std::string addr(CheckText(L, 2));
  net.ChangeAddrPort(std::move(addr), ScriptStack::CheckInt32(L, 3));
  return 0;
}

template <class Net>
int GetNetAddr(lua_State* L) {
  PushText(L, Self<Net>(L).GetNetAddr());
  return 1;
}

template <class Net>
int GetNetPort(lua_State* L) {
  lua_pushinteger(L, Self<Net>(L).GetNetPort());
  return 1;
}

template <class Net>
int GetNetUrl(lua_State* L) {
  PushText(L, Self<Net>(L).GetNetUrl());
  return 1;
}

template <class Net>
int RegisterHandler(lua_State* L) {
  Net& net = Self<Net>(L);
  const std::int32_t id = ScriptStack::CheckInt32(L, 2);
  luaL_checktype(L, 3, LUA_TFUNCTION);
  ScriptCallback callback = ScriptCallback::From(L, 3, std::string(NetTraits<Net>::kName) + " handler " +
                                                           std::to_string(id));
  NetTraits<Net>::Register(net, id, [callback](Payload data) {
    callback.Call([&data](lua_State* S) {
      if (data)
        ScriptStack::PushBytes(S, *data);
      else
        lua_pushnil(S);
      return 1;
    });
  });
  return 0;
}

template <class Net>
int SetReceiveInvoke(lua_State* L) {
  Net& net = Self<Net>(L);
  net.SetReceiveInvoke(ActionAt<Net>(L, 2, "receive invoke"));
  return 0;
}

template <class Net>
int SendDataToServer(lua_State* L) {
  Net& net = Self<Net>(L);
  net.SendDataToServer(ScriptStack::CheckBytes(L, 2));
  return 0;
}

template <class Net>
int OnDisconnected(lua_State* L) {
  Net& net = Self<Net>(L);
  net.OnDisconnected(ActionAt<Net>(L, 2, "disconnected"));
  return 0;
}

template <class Net>
int Reconnect(lua_State* L) {
  Net& net = Self<Net>(L);
  net.Reconnect(ActionAt<Net>(L, 2, "connected"));
  return 0;
}

template <class Net>
int CloseAll(lua_State* L) {
  Self<Net>(L).CloseAll();
  return 0;
}

int DecryptFromBytes(lua_State* L) {
  auto data = ScriptStack::CheckBytes(L, 1);
  auto key = ScriptStack::CheckBytes(L, 2);
  auto iv = ScriptStack::CheckBytes(L, 3);
  Payload plain = WireFormat::DecryptFromBytes(data, key, iv);
  if (plain)
    ScriptStack::PushBytes(L, *plain);
  else
    lua_pushnil(L);
  return 1;
}

int IntoBytesBigEnd(lua_State* L) {
  ScriptStack::PushBytes(L, WireFormat::IntoBytesBigEnd(ScriptStack::CheckInt32(L, 1)));
  return 1;
}

int BytesToIntBigEnd(lua_State* L) {
  std::optional<std::int32_t> value = WireFormat::BytesToIntBigEnd(ScriptStack::CheckBytes(L, 1));
  if (value)
    lua_pushinteger(L, *value);
  else
    lua_pushnil(L);
  return 1;
}

int HeartBeatId(lua_State* L) {
  lua_pushinteger(L, WireFormat::heartBeatId);
  return 1;
}
int HeartBeatBytes(lua_State* L) {
  ScriptStack::PushBytes(L, WireFormat::heartBeatBytes);
  return 1;
}
int CloseBytes(lua_State* L) {
  ScriptStack::PushBytes(L, WireFormat::closeBytes);
  return 1;
}

template <class Net>
void Declare(ScriptModuleBuilder& module, const char* registerName) {
  module.Class(NetTraits<Net>::kName)
      .Function("NewInstance", &NewInstance<Net>)
      .Function("DecryptFromBytes", &DecryptFromBytes)
      .Function("IntoBytesBigEnd", &IntoBytesBigEnd)
      .Function("BytesToIntBigEnd", &BytesToIntBigEnd)
      .Property("heartBeatId", &HeartBeatId)
      .Property("heartBeatBytes", &HeartBeatBytes)
      .Property("closeBytes", &CloseBytes)
      .Method("ChangeAddrPort", &ChangeAddrPort<Net>)
      .Method("GetNetAddr", &GetNetAddr<Net>)
      .Method("GetNetPort", &GetNetPort<Net>)
      .Method("GetNetUrl", &GetNetUrl<Net>)
      .Method(registerName, &RegisterHandler<Net>)
      .Method("SetReceiveInvoke", &SetReceiveInvoke<Net>)
      .Method("SendDataToServer", &SendDataToServer<Net>)
      .Method("OnDisconnected", &OnDisconnected<Net>)
      .Method("Reconnect", &Reconnect<Net>)
      .Method("CloseAll", &CloseAll<Net>);
}

}  // namespace

void DeclareNetBindings(ScriptModuleBuilder& module) {
  // Each client keeps its own spelling of the registration.
  Declare<TcpNet>(module, "RegistFunc");
  Declare<UDPNet>(module, "RegisterFunc");
}

}  // namespace vexora::detail
