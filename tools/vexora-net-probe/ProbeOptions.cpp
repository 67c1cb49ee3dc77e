/*
 * Turns the probe's command line into an Options value, or throws UsageError with a one-line
 * reason. ParseOptions walks the arguments once, sends option values through the checking helpers
 * and sets the other arguments aside, giving them meaning by position after the loop. Frames are
 * decoded and their size checked here, so FrameId can later read the id of a parsed frame without
 * a check of its own.
 */
#include "ProbeOptions.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "vexora/codec/Hex.h"
#include "vexora/codec/ByteOrder.h"

namespace vexora::probetool {

const char* const kUsage =
    "Usage: vexora-net-probe tcp|kcp HOST PORT [--settings FILE] [--send HEX]... [--id N]...\n"
    "                        [--frames N] [--seconds S]\n"
    "Connects to a game server through the client's TcpNet or UDPNet, sends frames once connected\n"
    "and prints what the client dispatches, one JSON line each:\n"
    "  {\"event\":\"connected\"}  {\"event\":\"disconnected\"}  {\"id\":N,\"data\":\"<hex>\"|null}\n"
    "(data is the decrypted payload; null when it could not be decrypted).\n"
    "\n"
    "  HOST             numeric address for tcp; a host name or address for kcp\n"
    "  PORT             1..65535\n"
    "  --settings FILE  BuildSettings.json with \"NetKey\" and \"NetIV\"\n"
    "                   (default: BuildSettings.json in the current folder)\n"
    "  --send HEX       a whole frame (length, id, encrypted payload) in hex, sent once connected\n"
    "  --id N           also listen for message id N (the ids of sent frames are listened for)\n"
    "  --frames N       stop after N frames\n"
    "  --seconds S      stop after S seconds (default 5 when neither limit is given)\n"
    "  --help           this text\n"
    "\n"
    "Messages with an id nobody listens for are logged on stderr by the client.\n"
    "Exit status: 0 when the connection was made, 1 when not, 2 for a bad command line.\n";

namespace {

template <class T>
T Integer(std::string_view option, std::string_view text, T lowest, T highest) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "80x", and ec reports both text without digits and
  // values too large for T. The range test catches what T can still hold: as a port, 70000 fits an
  // int32 but exceeds 65535.
  if (ec != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    throw UsageError(std::string(option) + " needs a whole number " + std::to_string(lowest) + ".." +
                     std::to_string(highest) + ", not \"" + std::string(text) + "\"");
  return value;
}

double Seconds(std::string_view text) {
  // strtod would take "nan", "inf" and leading blanks; from_chars with the
  // checks below takes only finite, non-negative decimal numbers.
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Since from_chars also parses "inf" and "nan", isfinite has to reject them. Zero passes, and so
  // does an exponent form such as "1e3", read as 1000.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
    throw UsageError("--seconds needs a finite number of seconds >= 0, not \"" + std::string(text) + "\"");
  return value;
}

std::vector<std::uint8_t> Frame(std::string_view text) {
  std::optional<std::vector<std::uint8_t>> bytes = Hex::Decode(text);
  if (!bytes) throw UsageError("--send needs hex digit pairs, not \"" + std::string(text) + "\"");
  // FrameId loads four bytes at offset 4, so a shorter frame would make it read past the end.
  if (bytes->size() < 8) throw UsageError("--send needs a whole frame of at least 8 bytes (length and id)");
  return std::move(*bytes);
}

}  // namespace

std::int32_t FrameId(const std::vector<std::uint8_t>& frame) { return ByteOrder::LoadInt32(frame.data() + 4); }

Options ParseOptions(int argc, char** argv) {
  Options o;
  std::vector<std::string_view> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Advances i past the value, so the loop never sees it as an option: in "--id -5" the -5
    // reaches Integer.
    auto value = [&]() -> std::string_view {
      if (i + 1 >= argc) throw UsageError(std::string(arg) + " needs a value");
      return argv[++i];
    };
    // Returns before the positional checks, so help works without a transport, HOST or PORT.
    if (arg == "--help" || arg == "-h") {
      o.help = true;
      return o;
    } else if (arg == "--settings") {
      o.settings = std::string(value());
    } else if (arg == "--send") {
      o.sends.push_back(Frame(value()));
    } else if (arg == "--id") {
      o.ids.push_back(Integer<std::int32_t>(arg, value(), INT32_MIN, INT32_MAX));
    } else if (arg == "--frames") {
      o.frames = Integer<long>(arg, value(), 1, LONG_MAX);
    } else if (arg == "--seconds") {
      // A repeated --seconds replaces the earlier value, whereas --send and --id accumulate.
      o.seconds = Seconds(value());
    } else if (arg.starts_with("-") && arg.size() > 1) {
      throw UsageError("unknown option \"" + std::string(arg) + "\"");
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 3) throw UsageError("needs tcp|kcp, HOST and PORT");
  if (positional[0] == "tcp") {
    o.transport = Transport::Tcp;
  } else if (positional[0] == "kcp") {
    o.transport = Transport::Kcp;
  } else {
    throw UsageError("the transport is tcp or kcp, not \"" + std::string(positional[0]) + "\"");
  }
  if (positional[1].empty()) throw UsageError("HOST is empty");
  o.host = positional[1];
  o.port = Integer<std::int32_t>("PORT", positional[2], 1, 65535);
  // With --frames alone, seconds stays unset and no time limit applies.
  if (!o.frames && !o.seconds) o.seconds = kDefaultSeconds;
  return o;
}

}  // namespace vexora::probetool
