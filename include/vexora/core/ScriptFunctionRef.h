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
    // As Call, and gives the function's first result (nil when it returned
    // none; a table or function only as its type). Absent when Call would
    // be false.
    virtual std::optional<ScriptDatum> CallForResult(const std::function<void(ScriptCall&)>& push) const {
      if (!Call(push)) return std::nullopt;
      return ScriptDatum{};
    }
  };

  ScriptFunctionRef() = default;
  explicit ScriptFunctionRef(std::shared_ptr<const Target> target) : target_(std::move(target)) {}

  explicit operator bool() const { return target_ != nullptr; }
  bool Call(const std::function<void(ScriptCall&)>& push = {}) const {
    return target_ && target_->Call(push);
  }
  // A function that answers (a size, a choice): its first result, or
  // absent when there is no function or the call failed.
  std::optional<ScriptDatum> CallForResult(const std::function<void(ScriptCall&)>& push = {}) const {
    if (!target_) return std::nullopt;
    return target_->CallForResult(push);
  }

 private:
  std::shared_ptr<const Target> target_;
};

}  // namespace vexora
