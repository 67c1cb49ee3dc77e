/*
 * Picks local port numbers out of socket-table text and searches a fixed range for a free port.
 * AppendLocalPorts walks the text line by line; NextField moves a shared position forward, so
 * fields must be taken in column order, even one whose value is not needed.
 */
#include "services/detail/PortTables.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace vexora::detail {
namespace {

constexpr unsigned kTcpListen = 0x0A;

// The next white-space separated field of `line` from `pos`.
std::string_view NextField(std::string_view line, std::size_t& pos) {
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  const std::size_t start = pos;
  while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
  return line.substr(start, pos - start);
}

// The whole field must be hexadecimal; from_chars alone would accept the start of "1F9x".
bool ParseHex(std::string_view text, unsigned& value) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void AppendLocalPorts(std::string_view table, SocketRows rows, std::vector<int>& out) {
  std::size_t line_start = 0;
  bool heading = true;
  while (line_start < table.size()) {
    std::size_t line_end = table.find('\n', line_start);
    if (line_end == std::string_view::npos) line_end = table.size();
    const std::string_view line = table.substr(line_start, line_end - line_start);
    line_start = line_end + 1;
    // exchange yields true once, for the first line, which holds the column headings.
    if (std::exchange(heading, false)) continue;

    //   sl  local_address                         rem_address   st ...
    //    0: 0100007F:1F90                         00000000:0000 0A ...
    std::size_t pos = 0;
    const std::string_view slot = NextField(line, pos);
    const std::string_view local = NextField(line, pos);
    NextField(line, pos);  // remote address
    const std::string_view state_text = NextField(line, pos);
    // The port follows the last colon: 0100007F:1F90 gives 0x1F90 = 8080.
    const std::size_t colon = local.rfind(':');
    unsigned port = 0, state = 0;
    if (!slot.ends_with(':') || colon == std::string_view::npos || !ParseHex(local.substr(colon + 1), port) ||
        port > 0xFFFF || !ParseHex(state_text, state))
      continue;
    const bool listening = state == kTcpListen;
    // For Listening the comparison is true == listening; for Other it is false == listening, which
    // selects the rows in other states.
    if (rows == SocketRows::All || (rows == SocketRows::Listening) == listening) out.push_back(static_cast<int>(port));
  }
}

int FirstAvailablePort(const std::function<std::vector<int>()>& portsInUse) {
  for (int port = 50000; port <= 59999; ++port) {
    const std::vector<int> used = portsInUse();
    if (std::find(used.begin(), used.end(), port) == used.end()) return port;
  }
  return -1;
}

}  // namespace vexora::detail
