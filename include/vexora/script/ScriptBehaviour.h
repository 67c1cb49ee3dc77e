#pragma once
// The component that carries a script-defined component type. Each type a
// script declares with vexora.component is registered by name in the
// ComponentRegistry with its own field table, so templates, scenes and
// AddComponent("GameRoot") create it like a native type; every instance is
// a ScriptBehaviour whose registered name is its script type.
//
// Moments are forwarded to the script's functions of the same name, and
// only where the type defines them: a type without Update, LateUpdate or
// FixedUpdate is not ticked for that moment. A script error is logged at
// error level with the script's traceback and the frame goes on; a ticking
// moment that failed is still called next frame.
//
// The instance keeps its scripts' state alive; destroying the host only
// stops new instances from being created.

#include <memory>
#include <string>
#include <string_view>

#include "vexora/core/Behaviour.h"

struct lua_State;

namespace vexora {

namespace detail {
class LuaRuntime;
}

class ScriptBehaviour final : public Behaviour {
 public:
  ~ScriptBehaviour() override;

  // The script type's name ("GameRoot").
  const std::string& scriptType() const { return type_; }

  // Calls the script's function `name` with this instance (and `argument`).
  // False when the type has no such function or it failed (logged).
  bool CallFunction(std::string_view name);
  bool CallFunction(std::string_view name, const std::string& argument);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  friend class detail::LuaRuntime;
  enum class Outcome { Undefined, Ran, Failed };

  ScriptBehaviour(std::shared_ptr<detail::LuaRuntime> runtime, std::string type);
  Outcome Invoke(std::string_view name, int (*push)(void*, lua_State*) = nullptr, void* context = nullptr);

  std::shared_ptr<detail::LuaRuntime> runtime_;
  std::string type_;
  int self_;  // the instance table, anchored in the state's registry
};

}  // namespace vexora
