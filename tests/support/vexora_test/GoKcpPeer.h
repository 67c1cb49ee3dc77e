#pragma once
// The Go KCP echo peer (built by the kcp tests from tests/kcp/interop) as a
// child process, for tests that check our KCP against an independent
// implementation. It listens on 127.0.0.1 on a port of the system's choosing,
// prints its address on one line and exits when its input closes.
// Destruction closes both pipes and kills and reaps the process, so no peer
// outlives its test.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace vexora::test {

class GoKcpPeer {
 public:
  GoKcpPeer() = default;
  GoKcpPeer(const GoKcpPeer&) = delete;
  GoKcpPeer& operator=(const GoKcpPeer&) = delete;
  ~GoKcpPeer() {
    if (toPeer_ >= 0) close(toPeer_);
    if (fromPeer_ >= 0) close(fromPeer_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Starts the peer binary at `path` and reads back its port, waiting at
  // most `timeout` of real time. Empty string on success, else the reason.
  // Call once.
  std::string Start(const char* path, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return "pipe failed";
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return "pipe failed";
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::string arg0 = path;
    std::string arg1 = "127.0.0.1:0";
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    const int rc = posix_spawn(&pid_, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toPeer_ = in[1];
    fromPeer_ = out[0];
    if (rc != 0) {
      pid_ = -1;
      return std::string("cannot start the peer: ") + std::strerror(rc);
    }

    using SteadyClock = std::chrono::steady_clock;
    std::string line;
    const auto deadline = SteadyClock::now() + timeout;
    while (line.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now()).count();
      if (left <= 0) return "the peer did not report its address";
      pollfd p{fromPeer_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[128];
      const ssize_t n = read(fromPeer_, buf, sizeof buf);
      if (n <= 0) return "the peer exited before reporting its address";
      line.append(buf, static_cast<std::size_t>(n));
    }
    const auto colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0 || port_ > 65535) return "unexpected address line: " + line;
    return {};
  }

  // The peer's UDP port on 127.0.0.1; 0 until Start succeeded.
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int toPeer_ = -1;
  int fromPeer_ = -1;
  int port_ = 0;
};

}  // namespace vexora::test
