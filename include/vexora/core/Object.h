#pragma once
// Base of everything the engine can destroy: scene objects, components and
// assets. Code that keeps an object beyond the current call holds a Ref<T>,
// which reads as absent once the object is destroyed.

#include <cstdint>
#include <memory>
#include <string>

namespace vexora {

template <class T>
class Ref;
class Object;

namespace detail {
class EngineState;
// Shared with every Ref to the object; cleared when the object is destroyed.
struct ObjectAnchor {
  Object* object;
};
}  // namespace detail

class Object {
 public:
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique within the process, never reused.
  std::int64_t GetInstanceID() const { return id_; }

  // Marks `object` for destruction at the end of the current frame (scene
  // objects and components; their children and routines go with them).
  // Destroying an absent or already destroyed object does nothing.
  static void Destroy(Object* object);
  template <class T>
  static void Destroy(const Ref<T>& ref) { Destroy(static_cast<Object*>(ref.get())); }
  // Destroys at once. Prefer Destroy inside the frame loop.
  static void DestroyImmediate(Object* object);
  template <class T>
  static void DestroyImmediate(const Ref<T>& ref) { DestroyImmediate(static_cast<Object*>(ref.get())); }

 protected:
  Object();
  explicit Object(std::string name);
  // Every Ref to this object reads as absent from now on. Owners of plain
  // objects (assets) call this when they release them.
  void MarkDestroyed();
  bool IsMarkedDestroyed() const { return anchor_->object == nullptr; }

 private:
  template <class T>
  friend class Ref;
  friend class detail::EngineState;

  std::shared_ptr<detail::ObjectAnchor> anchor_;
  std::string name_;
  std::int64_t id_;
};

// "<name> (<Type>)", the text form in logs (Log.Debug(gameObject)).
std::string ToString(const Object& object);

}  // namespace vexora
