/*
 * A mutex-guarded first-in, first-out queue of raw pointers held in one vector. Taking an item
 * advances head_ instead of shifting the rest, and CompactLocked later reclaims the consumed
 * front.
 */
#include "vexora/net/PointerQueue.h"

#include <algorithm>
#include <iterator>

namespace vexora {

void PointerQueue::Enqueue(void* item) {
  std::lock_guard lock(mutex_);
  items_.push_back(item);
}

void PointerQueue::EnqueueMany(std::span<void* const> items) {
  if (items.empty()) return;
  std::lock_guard lock(mutex_);
  items_.insert(items_.end(), items.begin(), items.end());
}

bool PointerQueue::TryDequeue(void*& item) {
  std::lock_guard lock(mutex_);
  if (head_ == items_.size()) return false;
  item = items_[head_++];
  CompactLocked();
  return true;
}

// Appends to out without clearing it, and returns how many were moved, which is less than max when
// the queue runs short.
std::size_t PointerQueue::DequeueMany(std::vector<void*>& out, std::size_t max) {
  std::lock_guard lock(mutex_);
  const std::size_t n = std::min(max, items_.size() - head_);
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(head_);
  out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(n));
  head_ += n;
  CompactLocked();
  return n;
}

std::size_t PointerQueue::Size() const {
  std::lock_guard lock(mutex_);
  return items_.size() - head_;
}

// The caller must hold mutex_.
void PointerQueue::CompactLocked() {
  if (head_ == items_.size()) {
    // Keeps the capacity: a steady stream reuses the same storage.
    items_.clear();
    head_ = 0;
  } else if (head_ >= 4096 && head_ * 2 >= items_.size()) {
    // With 10000 entries this waits until head_ reaches 5000. No more items are shifted than were
    // already taken, so the cost per item stays small.
    items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace vexora
