#include "vexora/core/ScriptArguments.h"

#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptCall.h"

namespace vexora {

GameObject* OwnerAt(ScriptCall& c, int index) {
  Object* o = c.ObjectAt(index);
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (auto* comp = dynamic_cast<Component*>(o)) go = comp->gameObject();
  if (!go) c.Fail(index, "GameObject or Component");
  return go;
}

}  // namespace vexora
