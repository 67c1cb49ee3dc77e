/*
 * Owns one registration in a SystemRegistry and removes it on Reset, destruction or move
 * assignment. Moving passes the id on and leaves 0 behind, so only one handle removes it. The
 * registry is held weakly, so a handle may outlive it.
 */
#include "vexora/core/SystemHandle.h"

#include <utility>

#include "core/detail/SystemRegistry.h"

namespace vexora {

SystemHandle::SystemHandle(std::weak_ptr<detail::SystemRegistry> registry, std::uint64_t id)
    : registry_(std::move(registry)), id_(id) {}

SystemHandle::~SystemHandle() { Reset(); }

SystemHandle::SystemHandle(SystemHandle&& other) noexcept
    : registry_(std::move(other.registry_)), id_(std::exchange(other.id_, 0)) {}

SystemHandle& SystemHandle::operator=(SystemHandle&& other) noexcept {
  if (this != &other) {
    // Without this the old registration would stay behind with no handle to remove it.
    Reset();
    registry_ = std::move(other.registry_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void SystemHandle::Reset() {
  if (id_ == 0) return;
  if (auto registry = registry_.lock()) registry->Remove(id_);
  registry_.reset();
  id_ = 0;
}

bool SystemHandle::active() const {
  if (id_ == 0) return false;
  auto registry = registry_.lock();
  return registry && registry->Contains(id_);
}

}  // namespace vexora
