#pragma once
// A script function kept by native code to be called later (a message
// handler, a one-shot callback), whatever the script language. Copies share
// the function. Empty for a nil argument. The script host makes these; a
// module's bindings only keep and call them.

#include <functional>
#include <memory>

namespace vexora {

class ScriptCall;

class ScriptFunctionRef {
 public:
  // What the host implements: calls the function, protected, with the
  // arguments `push` pushes (through ScriptCall's Push members). False when
  // the host's state is gone or the call failed (the host logs it).
  class Target {
   public:
    virtual ~Target() = default;
    virtual bool Call(const std::function<void(ScriptCall&)>& push) const = 0;
  };

  ScriptFunctionRef() = default;
  explicit ScriptFunctionRef(std::shared_ptr<const Target> target) : target_(std::move(target)) {}

  explicit operator bool() const { return target_ != nullptr; }
  bool Call(const std::function<void(ScriptCall&)>& push = {}) const {
    return target_ && target_->Call(push);
  }

 private:
  std::shared_ptr<const Target> target_;
};

}  // namespace vexora
