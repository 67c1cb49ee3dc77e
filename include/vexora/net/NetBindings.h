#pragma once
// The script bindings of the game-server clients (module "net"): TcpNet and
// UDPNet. Call once before a script host opens its modules.

namespace vexora {

void RegisterNetBindings();

}  // namespace vexora
