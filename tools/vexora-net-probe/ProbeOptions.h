#pragma once
// The command line of vexora-net-probe.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexora::probetool {

extern const char* const kUsage;

// A bad command line; the text is the one-line reason.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Transport { Tcp, Kcp };

struct Options {
  Transport transport = Transport::Tcp;
  std::string host;
  std::int32_t port = 0;
  std::optional<std::string> settings;
  // Whole frames, in the order given.
  std::vector<std::vector<std::uint8_t>> sends;
  // Message ids to listen for besides those of the frames sent.
  std::vector<std::int32_t> ids;
  std::optional<long> frames;
  std::optional<double> seconds;
  bool help = false;
};

// Throws UsageError. Without --frames and --seconds the probe runs for
// kDefaultSeconds.
Options ParseOptions(int argc, char** argv);

inline constexpr double kDefaultSeconds = 5.0;

// The message id of a whole frame (bytes 4 to 7, least significant first); the frame has
// at least 8 bytes.
std::int32_t FrameId(const std::vector<std::uint8_t>& frame);

}  // namespace vexora::probetool
