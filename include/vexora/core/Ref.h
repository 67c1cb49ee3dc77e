#pragma once
// Ref<T>: a non-owning handle to an engine object. It reads as absent (null)
// once the object is destroyed, so "does it still exist" is `if (ref)`.
// Copying is cheap; a Ref never keeps an object alive.

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "vexora/core/Object.h"

namespace vexora {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : anchor_(object ? static_cast<const Object*>(object)->anchor_ : nullptr) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : anchor_(other.anchor_) {}

  // The object, or nullptr once it was destroyed.
  T* get() const {
    if (!anchor_ || !anchor_->object) return nullptr;
    return static_cast<T*>(anchor_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Two Refs are equal when they name the same object, or are both absent.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(other.get());
  }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* object) const { return get() == object; }

  void reset() { anchor_.reset(); }
  // What get() reads first, for walks that prefetch ahead of themselves.
  const void* anchor() const { return anchor_.get(); }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<detail::ObjectAnchor> anchor_;
};

// The object's text form, or "Null" once it is destroyed.
template <class T>
std::string ToString(const Ref<T>& ref) {
  return ref ? ToString(static_cast<const Object&>(*ref)) : std::string("Null");
}

}  // namespace vexora
