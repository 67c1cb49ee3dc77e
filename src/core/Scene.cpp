/*
 * Looks up scene data by handle in the current engine on each call and caches nothing, so a Scene
 * can outlive the scene it refers to. Without an engine or a matching scene, the getters return
 * fallbacks such as -1, false or 0.
 */
#include "vexora/core/Scene.h"

#include "core/detail/EngineState.h"

namespace vexora {
namespace {
const detail::EngineState::SceneData* Data(int handle) {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->state().FindScene(handle) : nullptr;
}
// Has static lifetime so that name() can return a reference to it.
const std::string kNoName;
}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }

const std::string& Scene::name() const {
  auto* d = Data(handle_);
  return d ? d->name : kNoName;
}

int Scene::buildIndex() const {
  auto* d = Data(handle_);
  return d ? d->build_index : -1;
}

bool Scene::isLoaded() const {
  auto* d = Data(handle_);
  return d && d->loaded;
}

int Scene::rootCount() const {
  auto* d = Data(handle_);
  return d ? static_cast<int>(d->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  auto* d = Data(handle_);
  return d ? d->roots : std::vector<GameObject*>{};
}

}  // namespace vexora
