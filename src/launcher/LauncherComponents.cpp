/*
 * Registers the component types of the engine modules the launcher uses, then adds its own
 * HotUpdate and EditorStart to ComponentRegistry by name.
 */
#include "vexora/launcher/LauncherComponents.h"

#include <typeindex>

#include "vexora/animation/AnimationComponents.h"
#include "vexora/audio/AudioComponents.h"
#include "vexora/cameras/CamerasComponents.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/launcher/EditorStart.h"
#include "vexora/launcher/HotUpdate.h"
#include "vexora/physics/PhysicsComponents.h"
#include "vexora/render/RenderComponents.h"
#include "vexora/sprites/SpritesComponents.h"
#include "vexora/ui/UiComponents.h"
#include "vexora/utils/TaskHelperComponents.h"
#include "vexora/widgets/WidgetsComponents.h"

namespace vexora {

// For the two launcher types a repeated call changes nothing, since each is looked up first and
// registered only when absent. The module functions above them are called unconditionally and must
// cope with repeats themselves.
void RegisterLauncherComponents() {
  // Scenes hold cameras and sprite renderers besides the interface.
  RegisterRenderComponents();
  RegisterUiComponents();
  RegisterPhysicsComponents();
  RegisterAudioComponents();
  RegisterAnimationComponents();
  RegisterSpritesComponents();
  RegisterCamerasComponents();
  RegisterTaskHelperComponents();
  RegisterWidgetsComponents();
  // HotUpdate finds its screen by child paths: it has no fields to fill.
  if (ComponentRegistry::Find(std::type_index(typeid(HotUpdate))) == nullptr)
    ComponentRegistry::Register<HotUpdate>("HotUpdate");
  // The lookup goes by C++ type, not by the registered name.
  if (ComponentRegistry::Find(std::type_index(typeid(EditorStart))) == nullptr)
    ComponentRegistry::Register<EditorStart>("EditorStart");
}

}  // namespace vexora
