#pragma once
// One call from a script into a bound native function, whatever the script
// language: the arguments (1-based, the object first for a method or field)
// and the results. The script host implements it; bindings declared with
// BindingModule use it through ScriptValue, or directly in a hand-written
// binding function.
//
// The checked readers raise a script error naming the argument when the
// value has the wrong type (they do not return). A std::exception thrown by
// a binding becomes a script error with its message.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "vexora/core/ScriptDatum.h"
#include "vexora/core/ScriptFunctionRef.h"

namespace vexora {

class Object;

class ScriptCall {
 public:
  virtual ~ScriptCall() = default;

  virtual int argumentCount() const = 0;
  virtual bool IsNil(int index) const = 0;  // also true past the last argument
  virtual std::int32_t Int32(int index) = 0;
  virtual std::int64_t Integer(int index) = 0;
  virtual double Number(int index) = 0;
  virtual bool Boolean(int index) = 0;
  // Valid while the call runs.
  virtual std::string_view Text(int index) = 0;
  virtual std::span<const std::uint8_t> Bytes(int index) = 0;
  // The engine object at `index`; nullptr for anything else or a destroyed one.
  virtual Object* ObjectAt(int index) = 0;
  // The shared native object at `index` when it holds a `type`, else null.
  virtual std::shared_ptr<void> SharedAt(int index, std::type_index type) = 0;
  // The function at `index` (empty for nil); `where` names it in error lines.
  virtual ScriptFunctionRef Function(int index, std::string where) = 0;
  virtual ScriptType TypeOf(int index) const = 0;
  // A copy of the value at `index`, tables included (a script error for
  // tables nested too deeply or referring to themselves).
  virtual ScriptDatum Datum(int index) = 0;
  // Raises "<expected> expected" for the argument at `index`.
  [[noreturn]] virtual void Fail(int index, const char* expected) = 0;
  // Raises a bad-argument error with `message` for the argument at `index`.
  [[noreturn]] virtual void ArgumentError(int index, const char* message) = 0;

  virtual void PushNil() = 0;
  virtual void PushInteger(std::int64_t value) = 0;
  virtual void PushNumber(double value) = 0;
  virtual void PushBoolean(bool value) = 0;
  virtual void PushText(std::string_view text) = 0;
  virtual void PushBytes(std::span<const std::uint8_t> bytes) = 0;
  // nil for nullptr; `className` gives the handle its members (empty: by type).
  virtual void PushObject(Object* object, std::string_view className = {}) = 0;
  virtual void PushShared(std::shared_ptr<void> value, std::type_index type, std::string_view className) = 0;
  // Pushes a copy of `value` (functions, objects and other values as nil).
  virtual void PushDatum(const ScriptDatum& value) = 0;

  template <class T>
  T* CheckObject(int index, const char* expected) {
    T* t = dynamic_cast<T*>(ObjectAt(index));
    if (!t) Fail(index, expected);
    return t;
  }
  template <class T>
  std::shared_ptr<T> Shared(int index) {
    return std::static_pointer_cast<T>(SharedAt(index, typeid(T)));
  }
};

// A bound function: reads its arguments from the call and pushes its results.
using ScriptBinding = void (*)(ScriptCall&);

}  // namespace vexora
