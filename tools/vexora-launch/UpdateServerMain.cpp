// vexora-update-server: serves an update folder over HTTP on 127.0.0.1, for
// vexora-launch on loopback. The folder is served as the site's root, so
// ROOT/download/kvnp/<version>/Android/UpdateManifest.txt is fetched as
// http://127.0.0.1:PORT/download/kvnp/<version>/Android/UpdateManifest.txt.
// Prints "listening http 127.0.0.1:PORT" once it listens, then one line per
// request ("GET /path 200"). Runs until SIGINT or SIGTERM.
//
// Exit status: 0 after a signal, 1 when it cannot listen, 2 bad usage (the
// reason, then the usage, on stderr).

#include <httplib.h>
#include <signal.h>

#include <charconv>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace {

constexpr const char* kUsage =
    "Usage: vexora-update-server --root DIR [--port N]\n"
    "Serves DIR over HTTP on 127.0.0.1 until interrupted.\n"
    "  --root DIR   the folder served as the site's root\n"
    "  --port N     port; 0 (the default) takes a free one\n"
    "Prints \"listening http 127.0.0.1:PORT\" once listening, then one line per request.\n";

int Usage(const std::string& reason) {
  std::cerr << "vexora-update-server: " << reason << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("--root DIR is required");
  std::string root;
  int port = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (i + 1 >= argc) return Usage(std::string(arg) + " needs a value");
    const std::string_view value = argv[++i];
    if (arg == "--root") {
      root = value;
    } else if (arg == "--port") {
      auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
      if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535)
        return Usage("--port needs a port number 0..65535");
    } else {
      return Usage("unknown option \"" + std::string(arg) + "\"");
    }
  }
  if (root.empty()) return Usage("--root DIR is required");
  if (!std::filesystem::is_directory(root)) return Usage("--root needs an existing folder, not \"" + root + "\"");

  // Signals are taken by sigwait below; every thread inherits the mask.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  httplib::Server server;
  std::mutex out;
  if (!server.set_mount_point("/", root)) {
    std::cerr << "vexora-update-server: cannot serve " << root << "\n";
    return 1;
  }
  server.set_logger([&out](const httplib::Request& req, const httplib::Response& res) {
    std::lock_guard lock(out);
    std::cout << req.method << " " << req.path << " " << res.status << std::endl;
  });
  const int bound = port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "vexora-update-server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  std::thread listener([&server] { server.listen_after_bind(); });
  {
    std::lock_guard lock(out);
    std::cout << "listening http 127.0.0.1:" << bound << std::endl;
  }
  int received = 0;
  sigwait(&signals, &received);
  server.stop();
  listener.join();
  return 0;
}
