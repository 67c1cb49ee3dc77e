/*
 * Keeps one process-wide string in memory behind a mutex; reads hand out a copy, so a later
 * SetText leaves a caller's text unchanged.
 */
#include "vexora/core/Clipboard.h"

#include <mutex>

namespace vexora {
namespace {

struct Store {
  std::mutex mutex;
  std::string text;
};

Store& Shared() {
  static Store store;
  return store;
}

}  // namespace

std::string Clipboard::text() {
  Store& store = Shared();
  std::lock_guard lock(store.mutex);
  return store.text;
}

void Clipboard::SetText(std::string_view text) {
  Store& store = Shared();
  std::lock_guard lock(store.mutex);
  store.text.assign(text);
}

}  // namespace vexora
