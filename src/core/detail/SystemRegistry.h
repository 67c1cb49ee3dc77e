#pragma once
// The systems of each engine phase, kept sorted by (order, insertion).
// Systems added while their phase runs wait in `pending` until the run
// ends; removed ones are only marked then, so the vector being walked never
// changes under the walk.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vexora/core/EnginePhase.h"

namespace vexora::detail {

class SystemRegistry {
 public:
  std::uint64_t Add(EnginePhase phase, int order, std::string name, std::function<void()> run);
  void Remove(std::uint64_t id);
  bool Contains(std::uint64_t id) const;
  // Runs every system of the phase; one that throws is logged with its name
  // and the others still run.
  void Run(EnginePhase phase);

 private:
  struct Entry {
    std::uint64_t id;
    int order;
    std::string name;
    std::function<void()> run;
    bool removed = false;
  };
  struct Phase {
    std::vector<Entry> entries;
    std::vector<Entry> pending;
    bool running = false;
    bool dirty = false;
  };
  static void Insert(std::vector<Entry>& into, Entry entry);
  Phase* PhaseOf(std::uint64_t id, Entry** found);

  Phase phases_[kEnginePhaseCount];
  std::uint64_t next_id_ = 1;
};

}  // namespace vexora::detail
