#pragma once
// What every interface event carries: whether a handler used it.

namespace vexora {

class BaseEventData {
 public:
  virtual ~BaseEventData() = default;
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }

 private:
  bool used_ = false;
};

}  // namespace vexora
