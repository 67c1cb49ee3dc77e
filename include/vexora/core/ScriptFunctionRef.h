#pragma once
// A script function kept by native code to be called later (a message
// handler, a one-shot callback), whatever the script language. Copies share
// the function. Empty for a nil argument. The script host makes these; a
// module's bindings only keep and call them.

#include <functional>
#include <memory>
#include <optional>

#include "vexora/core/ScriptDatum.h"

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
    // The same, handing the function's first result to `read` (nil when it
    // returned nothing; a table as an empty Table datum). A host that cannot
    // read results calls the function and never calls `read`.
    virtual bool Call(const std::function<void(ScriptCall&)>& push,
                      const std::function<void(const ScriptDatum&)>& read) const {
      (void)read;
      return Call(push);
    }
  };

  ScriptFunctionRef() = default;
  explicit ScriptFunctionRef(std::shared_ptr<const Target> target) : target_(std::move(target)) {}

  explicit operator bool() const { return target_ != nullptr; }
  bool Call(const std::function<void(ScriptCall&)>& push = {}) const {
    return target_ && target_->Call(push);
  }
  // Calls it and returns its first result; absent when empty, when the call
  // failed, or when the host reads no results.
  std::optional<ScriptDatum> CallForResult(const std::function<void(ScriptCall&)>& push = {}) const {
    std::optional<ScriptDatum> result;
    if (!target_ || !target_->Call(push, [&](const ScriptDatum& d) { result = d; })) return std::nullopt;
    return result;
  }

 private:
  std::shared_ptr<const Target> target_;
};

}  // namespace vexora
