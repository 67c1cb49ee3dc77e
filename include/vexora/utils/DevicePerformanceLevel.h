#pragma once
// The three quality tiers the gameplay scripts choose their settings by.

namespace vexora {

enum class DevicePerformanceLevel { Low = 0, Mid = 1, High = 2 };

}  // namespace vexora
