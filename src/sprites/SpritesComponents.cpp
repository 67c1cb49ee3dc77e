/*
 * Makes the sprite animation components known to the component registry, giving each a name and
 * the members that can be reached by name. RegisterSpritesComponents is the entry point and runs
 * one declare function per type. Each of those asks the registry for its type first, so a repeated
 * call, or a type registered elsewhere beforehand, leaves the existing entry as it is.
 */
#include "vexora/sprites/SpritesComponents.h"

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/sprites/SkeletonAnimaCollection.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/sprites/VorAnimation.h"
#include "vexora/sprites/VorUIAnimation.h"

namespace vexora {

namespace {

// The lookup goes by C++ type, not by the registered name, so a type already registered under
// another name counts as declared.
template <class T>
bool Declared() {
  return ComponentRegistry::Find(std::type_index(typeid(T))) != nullptr;
}

void DeclareVorAnimation() {
  if (Declared<VorAnimation>()) return;
  // scaleRate goes through its getter and setter, so a value written by name takes the same path
  // as a SetScaleRate call.
  ComponentRegistry::Register<VorAnimation>("VorAnimation")
      .Field("mode", &VorAnimation::mode)
      .Field("curFrame", &VorAnimation::curFrame)
      .Property(
          "scaleRate", [](const VorAnimation& a) { return a.scaleRate(); },
          [](VorAnimation& a, float r) { a.SetScaleRate(r); });
}

void DeclareVorUIAnimation() {
  if (Declared<VorUIAnimation>()) return;
  ComponentRegistry::Register<VorUIAnimation>("VorUIAnimation")
      .Field("mode", &VorUIAnimation::mode)
      .Field("curFrame", &VorUIAnimation::curFrame);
}

void DeclareSrcAnimator() {
  if (Declared<SrcAnimator>()) return;
  // `path` is read by the set-up on Awake, after the fields are filled.
  ComponentRegistry::Register<SrcAnimator>("SrcAnimator")
      .Field("loop", &SrcAnimator::loop)
      .Field("speedTime", &SrcAnimator::speedTime)
      .Field("path", &SrcAnimator::path);
}

void DeclareSkeletonAnimaCollection() {
  if (Declared<SkeletonAnimaCollection>()) return;
  using C = SkeletonAnimaCollection;
  ComponentRegistry::Register<C>("SkeletonAnimaCollection")
      .Field("walk", &C::walk)
      .Field("run", &C::run)
      .Field("idle", &C::idle)
      .Field("atk", &C::atk)
      .Field("magic", &C::magic)
      .Field("archer", &C::archer)
      .Field("hit", &C::hit)
      .Field("dead", &C::dead)
      .Field("fly", &C::fly)
      .Field("flyIdle", &C::flyIdle)
      .Field("skills", &C::skills);
}

}  // namespace

void RegisterSpritesComponents() {
  DeclareVorAnimation();
  DeclareVorUIAnimation();
  DeclareSrcAnimator();
  DeclareSkeletonAnimaCollection();
}

}  // namespace vexora
