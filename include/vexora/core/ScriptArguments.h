#pragma once
// Argument readers that bindings of several modules share.

namespace vexora {

class GameObject;
class ScriptCall;

// The scene object argument `index` names: a GameObject, or a component's
// object. Anything else raises "GameObject or Component expected".
GameObject* OwnerAt(ScriptCall& c, int index);

}  // namespace vexora
