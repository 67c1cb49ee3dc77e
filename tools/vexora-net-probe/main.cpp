// vexora-net-probe: connects to a game server through the client's own
// TcpNet or UDPNet and its Updater, on an engine ticked here on the real
// clock, sends the given frames once connected and prints every dispatched
// record and connection event as one JSON line on stdout. The engine's log
// goes to stderr.
//
// Dispatched records are those of the ids listened for: the ids of the
// frames sent and those given with --id. The client has one handler per id
// and no catch-all, so a record of any other id is left to the Updater,
// which logs "消息id ->N 没有注册" (on stderr).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "ProbeOptions.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/Engine.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/SettingsError.h"
#include "vexora/net/TcpNet.h"
#include "vexora/net/UDPNet.h"

namespace {

using namespace vexora;
using probetool::Options;
using probetool::Transport;
using Bytes = std::vector<std::uint8_t>;

void PrintLine(const std::string& line) { std::cout << line << std::endl; }

void PrintRecord(std::int32_t id, const std::optional<Bytes>& data) {
  PrintLine("{\"id\":" + std::to_string(id) + ",\"data\":" + (data ? "\"" + Hex::Encode(*data) + "\"" : "null") +
            "}");
}

// The ids to register: those of the frames sent (a server commonly answers
// with the same id) and those asked for, each once.
std::vector<std::int32_t> ListenIds(const Options& o) {
  std::vector<std::int32_t> ids = o.ids;
  for (const Bytes& frame : o.sends) ids.push_back(probetool::FrameId(frame));
  std::vector<std::int32_t> unique;
  for (std::int32_t id : ids)
    if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
  return unique;
}

// One client of either kind behind the calls the probe makes.
struct Client {
  std::function<void(std::int32_t, TcpNet::MsgHandler)> listen;
  std::function<void(const Bytes&)> send;
  std::function<void(TcpNet::Action)> onDisconnected;
  std::function<void()> close;
};

template <class Net>
Client Wrap(std::shared_ptr<Net> net) {
  Client c;
  c.listen = [net](std::int32_t id, TcpNet::MsgHandler h) {
    if constexpr (std::is_same_v<Net, TcpNet>)
      net->RegistFunc(id, std::move(h));
    else
      net->RegisterFunc(id, std::move(h));
  };
  c.send = [net](const Bytes& frame) { net->SendDataToServer(frame); };
  c.onDisconnected = [net](TcpNet::Action a) { net->OnDisconnected(std::move(a)); };
  c.close = [net] { net->CloseAll(); };
  return c;
}

int Run(const Options& o) {
  EngineOptions engineOptions;
  if (o.settings) {
    // A missing file would read as empty settings and fail later as a
    // missing key; say what is wrong instead.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*o.settings, ec)) {
      std::cerr << "vexora-net-probe: settings file " << *o.settings << " is missing\n";
      return 2;
    }
    engineOptions.settings_file = *o.settings;
  } else {
    engineOptions.settings_file = std::filesystem::path("BuildSettings.json");
  }
  Engine engine(std::move(engineOptions));
  GameObject* host = GameObject::Create("NetProbe");

  bool connected = false;
  // Set below, once the client exists to send through.
  std::function<void()> onConnected;
  Client client;
  if (o.transport == Transport::Tcp)
    client = Wrap(TcpNet::NewInstance(o.host, o.port, host->transform(), [&] { onConnected(); }));
  else
    client = Wrap(UDPNet::NewInstance(o.host, o.port, host->transform(), [&] { onConnected(); }));

  // Connected: print, then send; the sends are made from the callback, on
  // the main thread, in the order given.
  onConnected = [&] {
    connected = true;
    PrintLine(R"({"event":"connected"})");
    for (const Bytes& frame : o.sends) client.send(frame);
  };
  client.onDisconnected([] { PrintLine(R"({"event":"disconnected"})"); });
  for (std::int32_t id : ListenIds(o))
    client.listen(id, [id](std::optional<Bytes> data) { PrintRecord(id, data); });

  using Steady = std::chrono::steady_clock;
  const auto deadline = o.seconds ? std::optional(Steady::now() + std::chrono::duration_cast<Steady::duration>(
                                                                      std::chrono::duration<double>(*o.seconds)))
                                  : std::nullopt;
  for (long frame = 0; !o.frames || frame < *o.frames; ++frame) {
    if (deadline && Steady::now() >= *deadline) break;
    engine.Tick();
    if (engine.quitRequested()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  client.close();
  client = {};
  return connected ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = probetool::ParseOptions(argc, argv);
  } catch (const probetool::UsageError& e) {
    std::cerr << "vexora-net-probe: " << e.what() << "\n" << probetool::kUsage;
    return 2;
  }
  if (options.help) {
    std::cout << probetool::kUsage;
    return 0;
  }
  try {
    return Run(options);
  } catch (const SettingsError& e) {
    std::cerr << "vexora-net-probe: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "vexora-net-probe: " << e.what() << "\n";
    return 1;
  }
}
