#include "vexora/net/PointerQueue.h"

namespace vexora {

void PointerQueue::Enqueue(void* item) {
  std::lock_guard lock(mutex_);
  items_.push_back(item);
}

bool PointerQueue::TryDequeue(void*& item) {
  std::lock_guard lock(mutex_);
  if (items_.empty()) return false;
  item = items_.front();
  items_.pop_front();
  return true;
}

std::size_t PointerQueue::Size() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace vexora
