#pragma once
// Runs the started routines once per frame. Routines are resumed in the
// order they were started; a routine stopped while its own code runs is
// destroyed when it next suspends.

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/detail/RoutineTask.h"

namespace vexora::detail {

class RoutineScheduler {
 public:
  ~RoutineScheduler();
  // Runs the routine up to its first wait. Returns its id, or 0 when it
  // already ended.
  std::uint64_t Start(Behaviour* owner, Routine routine);
  void Stop(Behaviour* owner, std::uint64_t id);
  void StopAll(Behaviour* owner);
  // StopAll for many owners in one pass over the routines (bulk destroys).
  void StopAllOf(const std::unordered_set<const Behaviour*>& owners);
  // Resumes each routine whose wait is over in this frame.
  void Tick(std::int64_t frame, double scaled_time, double real_time);
  void Clear();
  std::size_t size() const { return tasks_.size(); }

 private:
  void Run(RoutineTask& task);
  void Kill(RoutineTask& task);
  void Sweep();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::uint64_t last_id_ = 0;
  int iterating_ = 0;
};

}  // namespace vexora::detail
