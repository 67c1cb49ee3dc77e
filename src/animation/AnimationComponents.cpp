#include "vexora/animation/AnimationComponents.h"

#include <stdexcept>
#include <typeindex>

#include "vexora/animation/Animation.h"
#include "vexora/animation/AnimationClip.h"
#include "vexora/animation/SkeletonAnimation.h"
#include "vexora/animation/SkeletonData.h"
#include "vexora/assets/AssetTypeTable.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/render/Resources.h"

namespace vexora {

namespace {

template <class T>
void RegisterParsed() {
  if (AssetTypeTable::IsRegistered(T::kAssetTypeName)) return;
  AssetTypeTable::Register(std::string(T::kAssetTypeName), [](const AssetSource& s) {
    std::string error;
    auto asset =
        T::Parse(std::string_view(reinterpret_cast<const char*>(s.data.data()), s.data.size()), std::string(s.name),
                 &error);
    if (!asset) throw std::runtime_error(error);
    DecodedAsset out;
    out.asset = std::move(asset);
    return out;
  });
}

}  // namespace

void RegisterAnimationAssetTypes() {
  RegisterParsed<SkeletonData>();
  RegisterParsed<AnimationClip>();
}

void RegisterAnimationComponents() {
  RegisterAnimationAssetTypes();
  if (!ComponentRegistry::Find(std::type_index(typeid(SkeletonAnimation)))) {
    ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation")
        .Property(
            "skeletonDataPath", [](const SkeletonAnimation& s) { return s.skeletonDataPath(); },
            [](SkeletonAnimation& s, std::string v) { s.SetSkeletonDataPath(std::move(v)); })
        .Field("loop", &SkeletonAnimation::loop)
        .Field("timeScale", &SkeletonAnimation::timeScale)
        .Field("scale", &SkeletonAnimation::scale)
        .Property(
            "animationName", [](const SkeletonAnimation& s) { return s.animationName(); },
            [](SkeletonAnimation& s, std::string v) { s.SetAnimationName(std::move(v)); })
        .Property(
            "sortingLayerName", [](const SkeletonAnimation& r) { return r.sortingLayerName(); },
            [](SkeletonAnimation& r, std::string v) { r.SetSortingLayerName(std::move(v)); })
        .Property(
            "sortingOrder", [](const SkeletonAnimation& r) { return r.sortingOrder(); },
            [](SkeletonAnimation& r, int v) { r.SetSortingOrder(v); });
  }
  if (!ComponentRegistry::Find(std::type_index(typeid(Animation)))) {
    ComponentRegistry::Register<Animation>("Animation")
        .Property(
            "clip", [](const Animation& a) { return a.clip() ? a.clip()->name() : std::string(); },
            [](Animation& a, std::string path) {
              if (path.empty()) return a.SetClip(nullptr);
              RegisterAnimationAssetTypes();
              auto* clip = Resources::Load<AnimationClip>(path);
              if (!clip) throw std::invalid_argument("animation clip '" + path + "' not found");
              a.SetClip(clip);
            })
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("speed", &Animation::speed);
  }
}

}  // namespace vexora
