#pragma once
// A hot-update assembly that a ScriptHost has loaded: a value that names it
// and lists what it defined. Its code lives in the host that loaded it; this
// record neither keeps the host alive nor unloads anything when dropped.

#include <cstddef>
#include <string>
#include <vector>

namespace vexora {

class Assembly {
 public:
  Assembly(std::string name, std::size_t size, std::vector<std::string> component_types)
      : name_(std::move(name)), size_(size), component_types_(std::move(component_types)) {}

  // The name it was loaded under (tracebacks cite it).
  const std::string& name() const { return name_; }
  // Its size in bytes, as handed to the host.
  std::size_t size() const { return size_; }
  // The component types its code defined while it loaded, in order.
  const std::vector<std::string>& componentTypes() const { return component_types_; }

 private:
  std::string name_;
  std::size_t size_;
  std::vector<std::string> component_types_;
};

}  // namespace vexora
