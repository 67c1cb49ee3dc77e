#pragma once
// A received message on its way from the network thread to the main
// thread, and the pool it comes from.
//
// `Client` is the client class (TcpNet, UDPNet); each gets its own
// process-wide pool, shared by all of its instances. The pool is unbounded,
// never shrinks, and is thread-safe: records are taken on the receiving
// thread and returned on the main thread. It lives for the whole process,
// so a record may be returned at any time, even during exit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "vexora/net/PointerQueue.h"

namespace vexora {

template <class Client>
struct ReceiveData {
  // The frame's message id.
  std::int32_t MsgId = 0;
  // The payload after decryption: empty for an empty payload, absent when
  // decryption failed. Not pooled: whoever receives the record may move the
  // bytes out and keep them.
  std::optional<std::vector<std::uint8_t>> data;

  // A record from the pool, or a new one when the pool is empty. Its fields
  // hold whatever its previous user left; the taker overwrites them.
  static ReceiveData* GetOne() {
    void* item = nullptr;
    if (Pool().TryDequeue(item)) return static_cast<ReceiveData*>(item);
    return new ReceiveData();
  }

  // Puts `record` back without clearing it. It must come from GetOne() of
  // the same class and must not be used by the caller afterwards. Null is
  // ignored.
  static void Return(ReceiveData* record) {
    if (record != nullptr) Pool().Enqueue(record);
  }

  // Appends `count` records to `out`: as many as the pool holds, taken
  // under one lock, and new ones for the rest.
  static void GetMany(std::size_t count, std::vector<ReceiveData*>& out) {
    const std::size_t start = out.size();
    std::vector<void*>& taken = Scratch();
    taken.clear();
    Pool().DequeueMany(taken, count);
    out.reserve(start + count);
    for (void* item : taken) out.push_back(static_cast<ReceiveData*>(item));
    while (out.size() - start < count) out.push_back(new ReceiveData());
  }

  // Puts every record of `records` back under one lock; as Return.
  static void ReturnMany(std::span<ReceiveData* const> records) {
    if (records.empty()) return;
    std::vector<void*>& items = Scratch();
    items.assign(records.begin(), records.end());
    std::erase(items, nullptr);
    Pool().EnqueueMany(items);
  }

  // Records waiting in the pool.
  static std::size_t PoolSize() { return Pool().Size(); }

 private:
  // Per thread, so the pointer conversions above allocate only while the
  // batches grow.
  static std::vector<void*>& Scratch() {
    thread_local std::vector<void*> scratch;
    return scratch;
  }

  static PointerQueue& Pool() {
    // Never destroyed: records may come back while static objects die.
    static PointerQueue* const pool = new PointerQueue();
    return *pool;
  }
};

}  // namespace vexora
