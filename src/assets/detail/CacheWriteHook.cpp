/*
 * Keeps one process-wide hook and calls it at each reported step, if set.
 */
#include "assets/detail/CacheWriteHook.h"

namespace vexora::detail {
namespace {
CacheWriteHook g_hook = nullptr;
}

void SetCacheWriteHook(CacheWriteHook hook) { g_hook = hook; }

void RunCacheWriteHook(CacheWriteStep step) {
  if (g_hook) g_hook(step);
}

}  // namespace vexora::detail
