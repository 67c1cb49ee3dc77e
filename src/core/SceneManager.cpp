/*
 * Registers scenes by build index and loads, finds and activates them through the engine state.
 * AddScene has to register an index before LoadScene accepts it. LoadScene only records a request
 * in pending_load, while LoadSceneImmediate calls LoadNow at once. Methods that enter through
 * ForEntry return a default when it gives null. Lookup by name, counting and activation leave out
 * the scene that DontDestroyOnLoad fills.
 */
#include "vexora/core/SceneManager.h"

#include "core/detail/EngineState.h"
#include "vexora/core/Logger.h"

namespace vexora {

void SceneManager::AddScene(int build_index, std::string name, Builder builder) {
  detail::EngineState* s = detail::EngineState::ForEntry("SceneManager::AddScene");
  // Registering an index again replaces its name and builder.
  if (s) s->registry[build_index] = {std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
  detail::EngineState* s = detail::EngineState::ForEntry("SceneManager::sceneCountInBuildSettings");
  return s ? static_cast<int>(s->registry.size()) : 0;
}

void SceneManager::LoadScene(int build_index, LoadSceneMode mode) {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::LoadScene");
  if (!state) return;
  detail::EngineState& s = *state;
  if (!s.registry.count(build_index)) {
    Logger::Error("Scene with build index: " + std::to_string(build_index) +
                  " couldn't be loaded because it has not been added to the build settings");
    return;
  }
  // There is a single slot, so a second request made before this one is taken up replaces it.
  s.pending_load = {build_index, mode};
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::LoadScene");
  if (!state) return;
  detail::EngineState& s = *state;
  for (auto& [index, entry] : s.registry) {
    // If several entries share the name, the first in registry order is used.
    if (entry.name == name) {
      LoadScene(index, mode);
      return;
    }
  }
  Logger::Error("Scene '" + std::string(name) +
                "' couldn't be loaded because it has not been added to the build settings");
}

void SceneManager::LoadSceneImmediate(int build_index) {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::LoadSceneImmediate");
  if (!state) return;
  detail::EngineState& s = *state;
  s.LoadNow(build_index, LoadSceneMode::Single);
}

Scene SceneManager::GetActiveScene() {
  detail::EngineState* s = detail::EngineState::ForEntry("SceneManager::GetActiveScene");
  return s ? Scene(s->active_scene) : Scene();
}

bool SceneManager::SetActiveScene(Scene scene) {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::SetActiveScene");
  if (!state) return false;
  detail::EngineState& s = *state;
  auto* d = s.FindScene(scene.handle());
  // Only a loaded scene can become active, and never the one for persistent objects; on refusal
  // the active scene stays as it was.
  if (!d || !d->loaded || scene.handle() == s.dont_destroy_scene) return false;
  s.active_scene = scene.handle();
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::GetSceneByName");
  if (!state) return Scene();
  detail::EngineState& s = *state;
  for (auto& [handle, d] : s.scenes)
    if (d.loaded && d.name == name && handle != s.dont_destroy_scene) return Scene(handle);
  return Scene();
}

int SceneManager::sceneCount() {
  detail::EngineState* state = detail::EngineState::ForEntry("SceneManager::sceneCount");
  if (!state) return 0;
  detail::EngineState& s = *state;
  int n = 0;
  for (auto& [handle, d] : s.scenes)
    if (d.loaded && handle != s.dont_destroy_scene) ++n;
  return n;
}

// A reference has no null to fall back on, so this uses State() rather than ForEntry.
Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return detail::State().scene_loaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return detail::State().scene_unloaded; }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  detail::EngineState& s = detail::State();  // an object means an engine
  // Works on the whole tree: passing a child moves its root and everything below it.
  GameObject* root = object->transform()->root()->gameObject();
  // The holding scene is made on first use; a handle of 0 means it does not exist yet.
  if (!s.dont_destroy_scene) s.dont_destroy_scene = s.NewScene("DontDestroyOnLoad", -1);
  if (root->scene().handle() == s.dont_destroy_scene) return;
  // The order matters: the root leaves its old scene's list while it still belongs to that scene,
  // then the tree changes scene, and then the root joins the new list.
  s.RemoveRoot(*root);
  s.SetSceneOfTree(*root, s.dont_destroy_scene);
  s.AddRoot(*root);
}

}  // namespace vexora
