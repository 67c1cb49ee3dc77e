/*
 * Finds a class by name or appends it, returning an index that later appends leave valid.
 */
#include "vexora/core/BindingModule.h"

namespace vexora {

std::size_t BindingModule::ClassIndex(std::string_view name) {
  for (std::size_t i = 0; i < classes_.size(); ++i)
    if (classes_[i].name == name) return i;
  classes_.push_back(BoundClass{std::string(name), {}});
  return classes_.size() - 1;
}

}  // namespace vexora
