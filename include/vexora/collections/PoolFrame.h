#pragma once
// The frame number that the array pools of BetterList age their buckets by.

#include <cstdint>

namespace vexora {

class PoolFrame {
 public:
  PoolFrame() = delete;

  // The current engine's frame count (Time::frameCount()), or 0 while no
  // engine exists, so that lists also work in tools and before start-up;
  // at frame 0 the pools' clean step never runs.
  static std::int64_t Now();
};

}  // namespace vexora
