#include "assets/detail/KeptAssets.h"

#include <mutex>

namespace vexora::detail {
namespace {

struct Kept {
  std::mutex mutex;
  std::vector<std::unique_ptr<Object>> objects;
};

// Never destroyed: bundles held in static storage may be released after
// other statics are gone.
Kept& TheKept() {
  static Kept* kept = new Kept;
  return *kept;
}

}  // namespace

void KeepAssets(std::vector<std::unique_ptr<Object>> objects) {
  Kept& k = TheKept();
  std::lock_guard lock(k.mutex);
  for (auto& o : objects) k.objects.push_back(std::move(o));
}

}  // namespace vexora::detail
