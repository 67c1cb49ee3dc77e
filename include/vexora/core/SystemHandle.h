#pragma once
// Keeps a system registered with Engine::AddSystem. Destroying or resetting
// the handle removes the system; a removed system is never called again,
// even later in a phase that is running. Safe to destroy after the engine.

#include <cstdint>
#include <memory>

namespace vexora {

namespace detail {
class SystemRegistry;
}

class SystemHandle {
 public:
  SystemHandle() = default;
  SystemHandle(std::weak_ptr<detail::SystemRegistry> registry, std::uint64_t id);
  ~SystemHandle();
  SystemHandle(SystemHandle&& other) noexcept;
  SystemHandle& operator=(SystemHandle&& other) noexcept;
  SystemHandle(const SystemHandle&) = delete;
  SystemHandle& operator=(const SystemHandle&) = delete;

  // Removes the system now; the handle becomes empty.
  void Reset();
  // Registered, and its engine still exists.
  bool active() const;

 private:
  std::weak_ptr<detail::SystemRegistry> registry_;
  std::uint64_t id_ = 0;
};

}  // namespace vexora
