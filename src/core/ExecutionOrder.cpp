#include "vexora/core/ExecutionOrder.h"

#include <unordered_map>

namespace vexora {
namespace {

// Main thread only, like the rest of the object model.
std::unordered_map<std::type_index, int>& Orders() {
  static std::unordered_map<std::type_index, int> orders;
  return orders;
}

}  // namespace

void ExecutionOrder::Set(std::type_index type, int order) {
  if (order == 0)
    Orders().erase(type);
  else
    Orders()[type] = order;
}

int ExecutionOrder::Of(std::type_index type) {
  const auto& orders = Orders();
  if (orders.empty()) return 0;
  auto it = orders.find(type);
  return it == orders.end() ? 0 : it->second;
}

void ExecutionOrder::Reset() { Orders().clear(); }

}  // namespace vexora
