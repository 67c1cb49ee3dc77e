/*
 * Makes the animation assets loadable and the three animation components usable by scenes, by
 * registering decoders with AssetTypeTable and field tables with ComponentRegistry. Each
 * registration first looks for an existing entry, so repeated calls add nothing twice. The asset
 * types can also be registered alone, which Animation::SetClipPath does before it loads a clip.
 */
#include "vexora/animation/AnimationComponents.h"

#include <stdexcept>
#include <typeindex>

#include "vexora/animation/Animation.h"
#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonGraphic.h"
#include "vexora/animation/SkeletonData.h"
#include "vexora/assets/AssetTypeTable.h"
#include "vexora/core/ComponentFields.h"

namespace vexora {

namespace {

// T has to offer kAssetTypeName and a static Parse(text, name, error) that returns an owning
// pointer, null on failure.
template <class T>
void RegisterParsed() {
  if (AssetTypeTable::IsRegistered(T::kAssetTypeName)) return;
  // The source bytes are viewed as text without a copy, so the view is valid only during this
  // call.
  AssetTypeTable::Register(std::string(T::kAssetTypeName), [](const AssetSource& s) {
    std::string error;
    auto asset =
        T::Parse(std::string_view(reinterpret_cast<const char*>(s.data.data()), s.data.size()), std::string(s.name),
                 &error);
    // Parse reports failure by a null result; here that becomes an exception carrying its message.
    if (!asset) throw std::runtime_error(error);
    DecodedAsset out;
    out.asset = std::move(asset);
    return out;
  });
}

// The fields both skeleton components carry.
template <class T>
void SkeletonFields(ComponentTypeBuilder<T>& b) {
  // The data path and animation name go through the component's setters, so its own handling of a
  // change runs; loop, timeScale and scale are written straight to the members.
  b.Property(
       "skeletonDataPath", [](const T& s) { return s.skeletonDataPath(); },
       [](T& s, std::string v) { s.SetSkeletonDataPath(std::move(v)); })
      .Field("loop", &T::loop)
      .Field("timeScale", &T::timeScale)
      .Field("scale", &T::scale)
      .Property(
          "animationName", [](const T& s) { return s.animationName(); },
          [](T& s, std::string v) { s.SetAnimationName(std::move(v)); });
}

}  // namespace

void RegisterAnimationAssetTypes() {
  RegisterParsed<SkeletonData>();
  RegisterParsed<AnimationClip>();
}

void RegisterAnimationComponents() {
  RegisterAnimationAssetTypes();
  // The check goes by C++ type, not by the registered name.
  if (!ComponentRegistry::Find(std::type_index(typeid(SkeletonAnimation)))) {
    auto b = ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
    SkeletonFields(b);
    b.Property(
         "sortingLayerName", [](const SkeletonAnimation& r) { return r.sortingLayerName(); },
         [](SkeletonAnimation& r, std::string v) { r.SetSortingLayerName(std::move(v)); })
        .Property(
            "sortingOrder", [](const SkeletonAnimation& r) { return r.sortingOrder(); },
            [](SkeletonAnimation& r, int v) { r.SetSortingOrder(v); });
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(SkeletonGraphic)))) {
    auto b = ComponentRegistry::Register<SkeletonGraphic>("SkeletonGraphic");
    SkeletonFields(b);
    b.Property(
        "raycastTarget", [](const SkeletonGraphic& g) { return g.raycastTarget; },
        [](SkeletonGraphic& g, bool v) { g.raycastTarget = v; });
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(Animation)))) {
    // A clip is stored as its path, and setting the field loads the clip at once. The setter's
    // result is ignored here: a path that fails to load logs an error and leaves both clip and
    // path empty, and an empty path clears the clip.
    ComponentRegistry::Register<Animation>("Animation")
        .Property(
            "clip", [](const Animation& a) { return a.clipPath(); },
            [](Animation& a, std::string path) { a.SetClipPath(std::move(path)); })
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed);
  }
}

}  // namespace vexora
