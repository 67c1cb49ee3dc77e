#pragma once
// A handle to an object on the Java side of the Android bridge. A plain
// value: copying it copies the handle, not the Java object. The bridge that
// made it keeps the Java object alive; a handle means something only to that
// bridge. The default handle is Java's null.

#include <cstdint>
#include <string>
#include <utility>

namespace vexora {

class JavaObject {
 public:
  JavaObject() = default;
  JavaObject(std::int64_t handle, std::string class_name) : handle_(handle), class_name_(std::move(class_name)) {}

  // 0 for null; otherwise unique within the bridge that made the object.
  std::int64_t handle() const { return handle_; }
  // The Java class the object was made as ("android.app.Activity"); empty for null.
  const std::string& className() const { return class_name_; }
  bool isNull() const { return handle_ == 0; }
  explicit operator bool() const { return handle_ != 0; }

  bool operator==(const JavaObject&) const = default;

 private:
  std::int64_t handle_ = 0;
  std::string class_name_;
};

// "android.app.Activity#1", or "null".
std::string ToString(const JavaObject& object);

}  // namespace vexora
