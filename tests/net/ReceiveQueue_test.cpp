#include "vexora/net/ReceiveQueue.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace vexora {
namespace {

TEST(ReceiveQueue, KeepsOrderAcrossWritersThatTakeTurns) {
  // TCP completions may run on different threads one after another; the
  // frames they queue must still come out in stream order.
  struct Client;
  using Record = ReceiveData<Client>;
  ReceiveQueue<Client> queue;
  for (int turn = 0; turn < 4; ++turn) {
    std::thread writer([&queue, turn] {
      for (int n = 0; n < 100; ++n) {
        Record* r = Record::GetOne();
        r->MsgId = turn * 100 + n;
        queue.Enqueue(r);
      }
    });
    writer.join();
  }
  Record* r = nullptr;
  for (int expected = 0; expected < 400; ++expected) {
    ASSERT_TRUE(queue.TryDequeue(r));
    ASSERT_EQ(r->MsgId, expected);
    Record::Return(r);
  }
  EXPECT_FALSE(queue.TryDequeue(r));
}

TEST(ReceiveQueue, RecordsLeftInADestroyedQueueGoBackToThePool) {
  struct Client;
  using Record = ReceiveData<Client>;
  auto queue = std::make_unique<ReceiveQueue<Client>>();
  for (int n = 0; n < 3; ++n) queue->Enqueue(Record::GetOne());
  EXPECT_EQ(Record::PoolSize(), 0u);
  queue.reset();
  EXPECT_EQ(Record::PoolSize(), 3u);
  std::vector<Record*> back;
  for (int n = 0; n < 3; ++n) back.push_back(Record::GetOne());
  for (Record* x : back) Record::Return(x);
}

TEST(ReceiveQueue, OneProducerAndOneConsumerHandOverEveryRecordInOrder) {
  // The receiving thread takes records from the pool and queues them; the
  // main thread drains the queue and returns them, both at full speed.
  struct Client;
  using Record = ReceiveData<Client>;
  ReceiveQueue<Client> queue;
  constexpr int kCount = 50000;
  std::jthread producer([&queue] {
    for (int n = 0; n < kCount; ++n) {
      Record* r = Record::GetOne();
      r->MsgId = n;
      r->data = std::vector<std::uint8_t>(static_cast<std::size_t>(n % 32), static_cast<std::uint8_t>(n));
      queue.Enqueue(r);
    }
  });
  int next = 0;
  int faults = 0;
  while (next < kCount) {
    Record* r = nullptr;
    if (!queue.TryDequeue(r)) {
      std::this_thread::yield();
      continue;
    }
    const bool ok = r->MsgId == next && r->data &&
                    *r->data == std::vector<std::uint8_t>(static_cast<std::size_t>(next % 32),
                                                          static_cast<std::uint8_t>(next));
    faults += ok ? 0 : 1;
    ++next;
    Record::Return(r);
  }
  producer.join();
  EXPECT_EQ(faults, 0);
  Record* r = nullptr;
  EXPECT_FALSE(queue.TryDequeue(r));
}

}  // namespace
}  // namespace vexora
