#pragma once
// Scenes of the current engine. A scene is registered by build index and
// name with a function that builds its objects; loading is deferred to the
// end of the current frame, so a load requested in frame N shows from
// frame N+1 on.

#include <functional>
#include <string>
#include <string_view>

#include "vexora/core/Event.h"
#include "vexora/core/Scene.h"

namespace vexora {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void()>;

  // Registers (or replaces) the scene with this build index. The builder
  // runs each time the scene loads, with new objects going into that scene.
  static void AddScene(int build_index, std::string name, Builder builder);
  static int sceneCountInBuildSettings();

  // Single mode unloads every loaded scene (objects kept with
  // DontDestroyOnLoad excepted) before the new one loads. An unknown index
  // or name is logged as an error and ignored.
  static void LoadScene(int build_index, LoadSceneMode mode = LoadSceneMode::Single);
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once, outside the frame loop: for start-up (the first scene).
  static void LoadSceneImmediate(int build_index);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);  // a loaded scene
  static int sceneCount();                             // loaded scenes

  // Raised after a scene's objects were built and woken.
  static Event<Scene, LoadSceneMode>& sceneLoaded();
  // Raised after a scene's objects were destroyed.
  static Event<Scene>& sceneUnloaded();

  // Keeps a root object (or the root of the given object) across loads.
  static void DontDestroyOnLoad(GameObject* object);
};

}  // namespace vexora
