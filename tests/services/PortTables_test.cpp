/*
 * Checks the reading of local ports from Linux socket tables and the choice of a free port from a
 * list of used ones. The tables are fixed texts, so the results do not depend on the machine's own
 * sockets. Both functions are plain calls without shared state.
 */
#include "services/detail/PortTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexora {
namespace {

using detail::SocketRows;

// Shaped like /proc/net/tcp and tcp6: a listener on 127.0.0.1:8080, a
// connection from 50000 to it, one closing (TIME_WAIT) from 54321, an IPv6
// listener on [::]:22, and lines that are not table rows.
constexpr const char* kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 4242 1 0 100 0 0 10 0\n"
    "   1: 0100007F:C350 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1000        0 4243 1 0 20 4 30 10 "
    "-1\n"
    "   2: 0100007F:D431 0100007F:1F90 06 00000000:00000000 03:00000F00 00000000     0        0 0 3 0\n"
    "  10: 00000000000000000000000000000000:0016 00000000000000000000000000000000:0000 0A 00000000:00000000 "
    "00:00000000 00000000     0        0 99 1 0 100 0 0 10 0\n"
    "\n"
    "garbage\n"
    "   3: 0100007F:ZZZZ 00000000:0000 0A\n"
    "   4: 0100007F:1F91\n";

// Ports are hexadecimal, so 0044 is 68 and 0035 is 53.
constexpr const char* kUdp =
    "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer "
    "drops\n"
    "  311: 00000000:0044 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 1 2 0 0\n"
    "  512: 0100007F:0035 0100007F:D000 01 00000000:00000000 00:00000000 00000000   101        0 2 2 0 0";

TEST(PortTables, SelectsRowsByState) {
  struct Case {
    const char* table;
    SocketRows rows;
    std::vector<int> ports;
  };
  // State 0A marks a listener; 01 and 06 fall under Other. In the TCP table 1F90 is 8080, C350 is
  // 50000, D431 is 54321 and 0016 is 22. The row with port ZZZZ and the row that ends before its
  // state add nothing, even under All.
  const Case cases[] = {
      {kTcp, SocketRows::Listening, {8080, 22}},
      {kTcp, SocketRows::Other, {50000, 54321}},
      {kTcp, SocketRows::All, {8080, 50000, 54321, 22}},
      {kUdp, SocketRows::All, {68, 53}},  // the last line has no line break
      {"  sl  local_address\n", SocketRows::All, {}},
      {"", SocketRows::All, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.rows));
    // The 7 already in the list must stay in front, which shows that ports are appended and the
    // list is not cleared.
    std::vector<int> out{7};
    detail::AppendLocalPorts(c.table, c.rows, out);
    std::vector<int> expected{7};
    expected.insert(expected.end(), c.ports.begin(), c.ports.end());
    EXPECT_EQ(out, expected) << "appended, in table order";
  }
}

TEST(PortTables, FirstAvailablePortOfTheRange) {
  std::vector<int> whole_range;
  // Both ends count, so these 10000 ports leave nothing free and the answer is -1.
  for (int port = 50000; port <= 59999; ++port) whole_range.push_back(port);
  // Used ports may be unsorted, repeated or outside the range: with 50001, 50000, 50000 and 50003
  // taken, the first gap is 50002.
  const std::pair<std::vector<int>, int> cases[] = {
      {{}, 50000},       {{50000}, 50001}, {{50001, 50000, 50000, 50003}, 50002}, {{49999, 60000, 8080}, 50000},
      {whole_range, -1},
  };
  for (const auto& [used, first] : cases) {
    SCOPED_TRACE(first);
    // The used ports are supplied by a callable, not passed as a list.
    EXPECT_EQ(detail::FirstAvailablePort([&used = used] { return used; }), first);
  }
}

}  // namespace
}  // namespace vexora
