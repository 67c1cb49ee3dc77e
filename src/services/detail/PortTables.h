#pragma once
// The operating system's socket tables (/proc/net/tcp, tcp6, udp, udp6 on
// Linux) read as lists of local ports.

#include <functional>
#include <string_view>
#include <vector>

namespace vexora::detail {

enum class SocketRows {
  All,        // every row
  Listening,  // TCP rows in the LISTEN state
  Other,      // TCP rows in any other state
};

// Appends the local port of each row of `table` (the text of one such file,
// heading line included) that `rows` selects, in table order. Lines that
// do not parse are skipped.
void AppendLocalPorts(std::string_view table, SocketRows rows, std::vector<int>& out);

// The first port from 50000 to 59999 not in `portsInUse()`, which is asked
// afresh for every candidate; -1 when none is free.
int FirstAvailablePort(const std::function<std::vector<int>()>& portsInUse);

}  // namespace vexora::detail
