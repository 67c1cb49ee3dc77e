/*
 * Checks the pool of receive records behind each client type: returned records come back as they
 * were left, pools of different types stay apart, no record is lost, and concurrent takers never
 * hold the same one. Whoever takes a record with GetOne must hand it back through Return.
 */
#include "vexora/net/ReceiveData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace vexora {
namespace {

// Each test uses its own client tag, so it starts with an empty pool even
// when the whole suite runs in one process.

TEST(ReceiveData, AReturnedRecordIsReusedWithItsFieldsAsLeft) {
  // A struct declared inside a test is a type of its own, even when another test uses the same
  // name, so it selects a separate pool.
  struct Client;
  using Record = ReceiveData<Client>;
  Record* first = Record::GetOne();
  first->MsgId = 42;
  first->data = std::vector<std::uint8_t>{1, 2, 3};
  Record::Return(first);
  EXPECT_EQ(Record::PoolSize(), 1u);
  Record* again = Record::GetOne();
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->MsgId, 42);
  EXPECT_EQ(again->data, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(Record::PoolSize(), 0u);
  Record::Return(again);
}

TEST(ReceiveData, EachClientClassHasItsOwnPool) {
  struct Tcp;
  struct Udp;
  ReceiveData<Tcp>* tcp = ReceiveData<Tcp>::GetOne();
  ReceiveData<Tcp>::Return(tcp);
  ReceiveData<Udp>* udp = ReceiveData<Udp>::GetOne();
  // Pointers to unrelated types do not compare, hence the casts to void*.
  EXPECT_NE(static_cast<void*>(udp), static_cast<void*>(tcp));
  EXPECT_EQ(ReceiveData<Tcp>::PoolSize(), 1u);
  EXPECT_EQ(ReceiveData<Udp>::PoolSize(), 0u);
  ReceiveData<Udp>::Return(udp);
}

TEST(ReceiveData, ThePoolGrowsWithoutBoundAndKeepsEveryRecord) {
  struct Client;
  using Record = ReceiveData<Client>;
  std::vector<Record*> taken;
  for (int n = 0; n < 5000; ++n) taken.push_back(Record::GetOne());
  const std::set<Record*> distinct(taken.begin(), taken.end());
  EXPECT_EQ(distinct.size(), taken.size());
  for (Record* r : taken) Record::Return(r);
  EXPECT_EQ(Record::PoolSize(), taken.size());
  // Sets, because the order in which the pool hands records out is not part of the check.
  std::set<Record*> again;
  for (std::size_t n = 0; n < taken.size(); ++n) again.insert(Record::GetOne());
  EXPECT_EQ(again, distinct);  // nothing new was made, nothing was dropped
  for (Record* r : again) Record::Return(r);
}

TEST(ReceiveData, ThreadsTakingAndReturningNeverShareARecord) {
  struct Client;
  using Record = ReceiveData<Client>;
  std::atomic<int> shared{0};
  {
    // The jthreads join when this scope ends, so `shared` is read only after the last worker is
    // done.
    std::vector<std::jthread> threads;
    for (int t = 1; t <= 4; ++t) {
      threads.emplace_back([&shared, t] {
        for (int n = 0; n < 20000; ++n) {
          Record* r = Record::GetOne();
          r->MsgId = t;
          r->data = std::vector<std::uint8_t>(static_cast<std::size_t>(n % 16), static_cast<std::uint8_t>(t));
          // Invites a switch between writing and checking, so a record held by two threads would
          // show the other's values.
          std::this_thread::yield();
          if (r->MsgId != t || r->data->size() != static_cast<std::size_t>(n % 16)) shared.fetch_add(1);
          Record::Return(r);
        }
      });
    }
  }
  EXPECT_EQ(shared.load(), 0);
}

}  // namespace
}  // namespace vexora
