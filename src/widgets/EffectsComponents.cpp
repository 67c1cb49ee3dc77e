// The small behaviours and effects as scenes and templates carry them.

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/widgets/FadeShow.h"
#include "vexora/widgets/Floating.h"
#include "vexora/widgets/ListenVisable.h"
#include "vexora/widgets/NearInvoke.h"
#include "vexora/widgets/NoOverdrawImage.h"
#include "vexora/widgets/ObjectActiveListener.h"
#include "vexora/widgets/PunchScale.h"
#include "vexora/widgets/Rolling.h"
#include "vexora/widgets/Shrink.h"
#include "widgets/detail/EffectsDeclarations.h"

namespace vexora::detail {

namespace {

// Looks a type up by its C++ type, not its registered name. Every registration below sits behind
// this check, so declaring again skips what the registry already holds.
template <class T>
bool Missing() {
  return ComponentRegistry::Find(std::type_index(typeid(T))) == nullptr;
}

// The notifications: their callbacks come from the scripts, so they carry
// no fields.
void DeclareNotifications() {
  if (Missing<ObjectActiveListener>()) ComponentRegistry::Register<ObjectActiveListener>("ObjectActiveListener");
  if (Missing<ListenVisable>()) ComponentRegistry::Register<ListenVisable>("ListenVisable");
  if (Missing<NearInvoke>()) ComponentRegistry::Register<NearInvoke>("NearInvoke");
  // The one type in this group with a stored setting. The explicit bool names the field's value
  // type instead of leaving it to be deduced.
  if (Missing<NoOverdrawImage>()) {
    ComponentRegistry::Register<NoOverdrawImage>("NoOverdrawImage")
        .Field<bool>("raycastTarget", &NoOverdrawImage::raycastTarget);
  }
}

void DeclareMotions() {
  // These fields are the only way to tune the component from data, since the script class offers
  // just Get.
  if (Missing<Floating>()) {
    ComponentRegistry::Register<Floating>("Floating")
        .Field("x", &Floating::x)
        .Field("y", &Floating::y)
        .Field("z", &Floating::z)
        .Field("gap", &Floating::gap)
        .Field("time", &Floating::time);
  }
  // speed can be set here by a scene, while scripts can only read it.
  if (Missing<PunchScale>()) ComponentRegistry::Register<PunchScale>("PunchScale").Field("speed", &PunchScale::speed);
  // x, y and z belong to scene data alone; scripts reach perAngle.
  if (Missing<Rolling>()) {
    ComponentRegistry::Register<Rolling>("Rolling")
        .Field("perAngle", &Rolling::perAngle)
        .Field("x", &Rolling::x)
        .Field("y", &Rolling::y)
        .Field("z", &Rolling::z);
  }
  if (Missing<Shrink>()) {
    ComponentRegistry::Register<Shrink>("Shrink")
        .Field("perUpdateAlpha", &Shrink::perUpdateAlpha)
        .Field("revert", &Shrink::revert);
  }
  // Only the path is stored, not the sprites given through SetClips.
  if (Missing<FadeShow>()) ComponentRegistry::Register<FadeShow>("FadeShow").Field("path", &FadeShow::path);
}

}  // namespace

// The two groups do not depend on each other, so their order is free.
void DeclareEffectsComponents() {
  DeclareNotifications();
  DeclareMotions();
}

}  // namespace vexora::detail
