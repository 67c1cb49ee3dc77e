// vexora-devserver: the test game server on loopback, for demos and
// black-box scripts. Runs until SIGINT or SIGTERM.
//
// Start-up: parse the options, load the payload key and IV, start every
// listener, print one "listening <protocol> <host>:<port>" line per listener,
// then one line per session event. Each transport is a GameServerListener
// over the same GameServer core, so another transport is one more entry in
// StartListeners.

#include <pthread.h>
#include <signal.h>

#include <charconv>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "vexora/core/BuildSettings.h"
#include "vexora/devserver/GameServer.h"
#include "vexora/devserver/KcpGameServer.h"
#include "vexora/devserver/TcpGameServer.h"

namespace {

using vexora::BuildSettings;
using vexora::GameServer;
using vexora::GameServerListener;

constexpr std::string_view kUsage =
    "Usage: vexora-devserver [--tcp-port N] [--kcp-port N] (--settings FILE | --key KEY --iv IV)\n"
    "Runs the test game server on 127.0.0.1 over TCP and KCP until interrupted.\n"
    "\n"
    "  --tcp-port N     TCP port to listen on; 0 (the default) takes a free one\n"
    "  --kcp-port N     UDP port of the KCP listener; 0 (the default) takes a free one\n"
    "  --settings FILE  build-settings file to read \"NetKey\" and \"NetIV\" from\n"
    "  --key KEY        payload key, 8 ASCII characters (overrides the file)\n"
    "  --iv IV          payload IV, 8 ASCII characters (overrides the file)\n"
    "  --help           this text\n"
    "\n"
    "Prints \"listening tcp 127.0.0.1:PORT\" and \"listening kcp 127.0.0.1:PORT\" once listening,\n"
    "then session events.\n";

constexpr const char* kHost = "127.0.0.1";

struct Options {
  std::uint16_t tcpPort = 0;
  std::uint16_t kcpPort = 0;
  std::optional<std::string> settingsFile;
  std::optional<std::string> key;
  std::optional<std::string> iv;
  bool help = false;
};

struct UsageError {
  std::string reason;
};

std::uint16_t ParsePort(std::string_view option, std::string_view text) {
  unsigned value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535)
    throw UsageError{std::string(option) + " needs a port number 0..65535, not \"" + std::string(text) + "\""};
  return static_cast<std::uint16_t>(value);
}

Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError{std::string(arg) + " needs a value"};
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--tcp-port") {
      options.tcpPort = ParsePort(arg, value());
    } else if (arg == "--kcp-port") {
      options.kcpPort = ParsePort(arg, value());
    } else if (arg == "--settings") {
      options.settingsFile = value();
    } else if (arg == "--key") {
      options.key = value();
    } else if (arg == "--iv") {
      options.iv = value();
    } else {
      throw UsageError{"unknown option \"" + std::string(arg) + "\""};
    }
  }
  return options;
}

// The key and IV as the client reads them: the same checks, the same
// messages, which never show a value.
BuildSettings LoadSettings(const Options& options) {
  BuildSettings settings =
      options.settingsFile ? BuildSettings::FromFile(*options.settingsFile) : BuildSettings::FromJsonText("{}", "--key/--iv");
  if (options.key) settings.Set("NetKey", *options.key);
  if (options.iv) settings.Set("NetIV", *options.iv);
  return settings;
}

std::vector<std::unique_ptr<GameServerListener>> StartListeners(GameServer& server, const Options& options) {
  std::vector<std::unique_ptr<GameServerListener>> listeners;
  listeners.push_back(std::make_unique<vexora::TcpGameServer>(server, kHost, options.tcpPort));
  listeners.push_back(std::make_unique<vexora::KcpGameServer>(server, kHost, options.kcpPort));
  return listeners;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Bad usage: the reason, then the usage, on stderr.
  auto usage = [](const std::string& reason) {
    std::cerr << "vexora-devserver: " << reason << "\n" << kUsage;
    return 2;
  };
  if (argc < 2) return usage("give --settings FILE or --key KEY --iv IV");
  try {
    options = ParseOptions(argc, argv);
  } catch (const UsageError& e) {
    return usage(e.reason);
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }

  if (std::error_code ec; options.settingsFile && !std::filesystem::exists(*options.settingsFile, ec)) {
    std::cerr << "vexora-devserver: the settings file " << *options.settingsFile << " is missing\n";
    return 2;
  }
  std::mutex out;
  std::optional<GameServer> server;
  try {
    const BuildSettings settings = LoadSettings(options);
    const BuildSettings::Bytes8 key = settings.NetKey();
    const BuildSettings::Bytes8 iv = settings.NetIV();
    server.emplace(key, iv, [&out](std::string_view line) {
      std::lock_guard lock(out);
      std::cout << line << std::endl;
    });
  } catch (const vexora::SettingsError& e) {
    std::cerr << "vexora-devserver: " << e.what() << "\n";
    return 2;
  }

  // Blocked before any thread starts, so every thread inherits the mask and
  // only sigwait below sees them. A shell starts background jobs with SIGINT
  // ignored, and an ignored signal never reaches sigwait: restore the default.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::vector<std::unique_ptr<GameServerListener>> listeners;
  try {
    listeners = StartListeners(*server, options);
  } catch (const std::exception& e) {
    std::cerr << "vexora-devserver: cannot listen: " << e.what() << "\n";
    return 1;
  }
  for (const auto& listener : listeners)
    std::cout << "listening " << listener->protocol() << " " << listener->host() << ":" << listener->port()
              << std::endl;

  int signal = 0;
  sigwait(&stopSignals, &signal);
  for (const auto& listener : listeners) listener->Stop();
  return 0;
}
