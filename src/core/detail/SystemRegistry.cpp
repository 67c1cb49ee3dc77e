/*
 * Holds the callbacks of each phase and runs them by ascending order, logging what they throw. Add
 * and Remove change the lists at once when the phase is idle. During a run they only queue or mark
 * entries, and Run settles both once its walk is over.
 */
#include "core/detail/SystemRegistry.h"

#include <algorithm>
#include <exception>

#include "vexora/core/Logger.h"

namespace vexora::detail {

void SystemRegistry::Insert(std::vector<Entry>& into, Entry entry) {
  // After every entry of the same order: equal orders run by insertion.
  auto at = std::upper_bound(into.begin(), into.end(), entry.order,
                             [](int order, const Entry& e) { return order < e.order; });
  // With orders 0, 0, 5 in the list, a new 0 lands at index 2, before the 5.
  into.insert(at, std::move(entry));
}

std::uint64_t SystemRegistry::Add(EnginePhase phase, int order, std::string name, std::function<void()> run) {
  Phase& p = phases_[static_cast<int>(phase)];
  // Ids count up across all phases, so an id alone is enough to find its entry.
  std::uint64_t id = next_id_++;
  Entry entry{id, order, std::move(name), std::move(run)};
  if (p.running)
    p.pending.push_back(std::move(entry));
  else
    Insert(p.entries, std::move(entry));
  return id;
}

// Looks in the waiting entries too, and skips marked ones, so removing the same id twice does
// nothing. The pointer in `found` holds only until that vector changes.
SystemRegistry::Phase* SystemRegistry::PhaseOf(std::uint64_t id, Entry** found) {
  for (Phase& p : phases_)
    for (auto* list : {&p.entries, &p.pending})
      for (Entry& e : *list)
        if (e.id == id && !e.removed) {
          *found = &e;
          return &p;
        }
  return nullptr;
}

bool SystemRegistry::Contains(std::uint64_t id) const {
  Entry* e = nullptr;
  return const_cast<SystemRegistry*>(this)->PhaseOf(id, &e) != nullptr;
}

void SystemRegistry::Remove(std::uint64_t id) {
  Entry* e = nullptr;
  Phase* p = PhaseOf(id, &e);
  if (!p) return;
  if (p->running) {
    // The walk may be inside this very system: drop it after the run.
    e->removed = true;
    p->dirty = true;
    return;
  }
  for (auto* list : {&p->entries, &p->pending})
    list->erase(std::remove_if(list->begin(), list->end(), [id](const Entry& x) { return x.id == id; }),
                list->end());
}

void SystemRegistry::Run(EnginePhase phase) {
  Phase& p = phases_[static_cast<int>(phase)];
  p.running = true;
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    Entry& e = p.entries[i];
    if (e.removed) continue;
    try {
      e.run();
    } catch (const std::exception& ex) {
      Logger::Error("Exception in system '" + e.name + "' (" + ToString(phase) + "): " + ex.what());
    } catch (...) {
      Logger::Error("Exception in system '" + e.name + "' (" + ToString(phase) + "): unknown exception");
    }
  }
  p.running = false;
  if (p.dirty) {
    // Erasing waits until here because it moves entries, including the function that might have
    // been executing.
    std::erase_if(p.entries, [](const Entry& e) { return e.removed; });
    p.dirty = false;
  }
  auto pending = std::move(p.pending);
  p.pending.clear();
  for (Entry& e : pending)
    if (!e.removed) Insert(p.entries, std::move(e));
}

}  // namespace vexora::detail
