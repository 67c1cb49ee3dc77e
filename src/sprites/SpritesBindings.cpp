/*
 * Exposes the sprite animation components, the skeleton clip names and PlacementMap to scripts as
 * the module "sprites". A bound method finds its object at argument 1, reads the rest from the
 * ScriptCall, calls the C++ side and pushes the result. Methods that hand back the component go
 * through PushSelf, so a script can chain them. The two frame animations share one template of
 * bindings, and each adds its own play functions to the class binding that Declare returns.
 */
#include "vexora/sprites/SpritesBindings.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vexora/assets/TextAsset.h"
#include "vexora/core/BindingModule.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/ScriptArguments.h"
#include "vexora/core/ScriptCall.h"
#include "vexora/core/ScriptDatum.h"
#include "vexora/core/ScriptFunctionRef.h"
#include "vexora/sprites/SkeletonAnimaCollection.h"
#include "vexora/sprites/SrcAnimator.h"
#include "vexora/sprites/VorAnimation.h"
#include "vexora/sprites/VorUIAnimation.h"

namespace vexora {

namespace {

// The engine objects of type T from argument `first` on.
template <class T>
std::vector<T*> ObjectsFrom(ScriptCall& c, int first, const char* expected) {
  // Arguments count from 1, so argumentCount() is itself the last index. When first lies beyond it
  // the result is empty. The vector holds plain pointers and owns nothing.
  std::vector<T*> out;
  for (int i = first; i <= c.argumentCount(); ++i) out.push_back(c.CheckObject<T>(i, expected));
  return out;
}

// Nil selects the default, so an explicit false stays distinct from a flag that was not given.
bool FlagOr(ScriptCall& c, int i, bool absent) { return c.IsNil(i) ? absent : c.Boolean(i); }

// The script class name of each bound component.
template <class T>
constexpr const char* kName = nullptr;
// Each component bound through Self and PushSelf needs a specialization like this; otherwise the
// null of the primary template would be passed on as its class name.
template <>
constexpr const char* kName<VorAnimation> = "VorAnimation";
template <>
constexpr const char* kName<VorUIAnimation> = "VorUIAnimation";
template <>
constexpr const char* kName<SrcAnimator> = "SrcAnimator";
template <>
constexpr const char* kName<SkeletonAnimaCollection> = "SkeletonAnimaCollection";

template <class T>
T* Self(ScriptCall& c) {
  return c.CheckObject<T>(1, kName<T>);
}
// Pushes the pointer the C++ method returned under the same class name that Self checks, so that
// the next call in a chain finds its object at argument 1.
template <class T>
void PushSelf(ScriptCall& c, T* t) {
  c.PushObject(t, kName<T>);
}

// The operations VorAnimation and VorUIAnimation share.
template <class T>
struct FrameAnimationBindings {
  // Argument 3 decides the layout. A Boolean there is the flag, and the sprites start at 4;
  // otherwise the sprites start at 3 and the flag is true. So SetFrames("a", false, s1, s2) reads
  // sprites from 4, and SetFrames("a", s1, s2) from 3.
  static void SetFrames(ScriptCall& c) {
    T* t = Self<T>(c);
    const bool flag = c.TypeOf(3) == ScriptType::Boolean;
    const std::vector<Sprite*> sprites = ObjectsFrom<Sprite>(c, flag ? 4 : 3, "Sprite");
    PushSelf(c, t->SetFrames(std::string(c.Text(2)), sprites, flag ? c.Boolean(3) : true));
  }
  static void HaveKey(ScriptCall& c) { c.PushBoolean(Self<T>(c)->HaveKey(std::string(c.Text(2)))); }
  static void SetMode(ScriptCall& c) {
    const int m = c.Int32(2);
    // The range is checked before the cast because static_cast accepts another integer, such as 2,
    // without complaint.
    if (m != 0 && m != 1) c.ArgumentError(2, "mode is 0 (Auto) or 1 (Set)");
    PushSelf(c, Self<T>(c)->SetMode(static_cast<typename T::PlayMode>(m)));
  }
  static void SetSprite(ScriptCall& c) { PushSelf(c, Self<T>(c)->SetSprite(c.CheckObject<Sprite>(2, "Sprite"))); }
  static void Clear(ScriptCall& c) { PushSelf(c, Self<T>(c)->Clear()); }
  // A PlacementMap (shared, not copied) or text assets.
  static void SetPlacement(ScriptCall& c) {
    T* t = Self<T>(c);
    // The shared map is tried first. An empty pointer is taken to mean that argument 2 is no
    // PlacementMap, and the arguments from 2 on are then read as text assets.
    if (std::shared_ptr<PlacementMap> map = c.Shared<PlacementMap>(2)) {
      PushSelf(c, t->SetPlacement(std::move(map)));
      return;
    }
    const std::vector<TextAsset*> texts = ObjectsFrom<TextAsset>(c, 2, "TextAsset");
    PushSelf(c, t->SetPlacement(std::span<TextAsset* const>(texts)));
  }
  // A text that does not parse raises a script error with the reason.
  static void ReadPlacement(ScriptCall& c) {
    T* t = Self<T>(c);
    const std::vector<TextAsset*> texts = ObjectsFrom<TextAsset>(c, 2, "TextAsset");
    std::shared_ptr<PlacementMap> map = t->ReadPlacement(std::span<TextAsset* const>(texts));
    // The script receives shared ownership and can pass this map to SetPlacement, even on several
    // components, without parsing the texts again.
    c.PushShared(std::move(map), typeid(PlacementMap), "PlacementMap");
  }
  static void OnFrame(ScriptCall& c) {
    T* t = Self<T>(c);
    ScriptFunctionRef f = c.Function(2, "OnFrame");
    // Without a script function an empty callback is passed on, not a lambda wrapped around an
    // empty reference that would fail at the next frame.
    if (!f) {
      PushSelf(c, t->OnFrame({}));
      return;
    }
    // The lambda owns the function reference, so the reference lives as long as the stored
    // callback does. Each call hands the script the frame number as its one argument.
    PushSelf(c, t->OnFrame([f = std::move(f)](int frame) { f.Call([frame](ScriptCall& a) { a.PushInteger(frame); }); }));
  }
  static void OnComplete(ScriptCall& c) {
    T* t = Self<T>(c);
    PushSelf(c, t->OnComplete(ScriptArguments::CallbackAt(c, 2, "OnComplete"), std::string(c.Text(3))));
  }
  static void OnStepComplete(ScriptCall& c) {
    T* t = Self<T>(c);
    PushSelf(c, t->OnStepComplete(ScriptArguments::CallbackAt(c, 2, "OnStepComplete"), std::string(c.Text(3))));
  }
  static void SetHorizontalFlipPic(ScriptCall& c) { PushSelf(c, Self<T>(c)->SetHorizontalFlipPic(c.Boolean(2))); }
  static void Mode(ScriptCall& c) { c.PushInteger(static_cast<int>(Self<T>(c)->mode)); }
  // Assigning the field goes through the method's range check, so mode = 2 is refused just as
  // SetMode(2) is. Like the other setters here, it finds the new value at argument 2.
  static void SetModeField(ScriptCall& c) { SetMode(c); }
  static void CurFrame(ScriptCall& c) { c.PushInteger(Self<T>(c)->curFrame); }
  static void SetCurFrame(ScriptCall& c) { Self<T>(c)->curFrame = c.Int32(2); }
  static void PlayingKey(ScriptCall& c) { c.PushText(Self<T>(c)->playingKey()); }

  // Declares what both animations have in common and returns the class binding, so the caller can
  // append the methods that differ. playingKey is given a getter only.
  static BindingClass<T> Declare(BindingModule& m) {
    auto k = m.Class<T>(kName<T>);
    k.Function("Get", &ScriptArguments::GetComponent<T>)
        .Method("SetFrames", &SetFrames)
        .Method("HaveKey", &HaveKey)
        .Method("SetMode", &SetMode)
        .Method("SetSprite", &SetSprite)
        .Method("Clear", &Clear)
        .Method("SetPlacement", &SetPlacement)
        .Method("ReadPlacement", &ReadPlacement)
        .Method("OnFrame", &OnFrame)
        .Method("OnComplete", &OnComplete)
        .Method("OnStepComplete", &OnStepComplete)
        .Method("SetHorizontalFlipPic", &SetHorizontalFlipPic)
        .Field("mode", &Mode, &SetModeField)
        .Field("curFrame", &CurFrame, &SetCurFrame)
        .Field("playingKey", &PlayingKey);
    return k;
  }
};

// Has two call forms, told apart by argument 2. A text there means text and integer, with 0 for
// nil: Play("run") becomes Play("run", 0). Otherwise argument 2 is the speed: Play(0.1, "run")
// becomes Play(0.1f, "run", false, true), the two flags taking their defaults.
void PlayVor(ScriptCall& c) {
  auto* a = Self<VorAnimation>(c);
  if (c.TypeOf(2) == ScriptType::Text) {
    PushSelf(c, a->Play(std::string(c.Text(2)), c.IsNil(3) ? 0 : c.Int32(3)));
    return;
  }
  const float speed = static_cast<float>(c.Number(2));
  PushSelf(c, a->Play(speed, std::string(c.Text(3)), FlagOr(c, 4, false), FlagOr(c, 5, true)));
}

void SetScaleRate(ScriptCall& c) { PushSelf(c, Self<VorAnimation>(c)->SetScaleRate(static_cast<float>(c.Number(2)))); }

// Knows only the form that begins with the speed, and one optional flag. The form that begins with
// a text is the separate PlayFrame, whose integer has no default.
void PlayUi(ScriptCall& c) {
  auto* a = Self<VorUIAnimation>(c);
  PushSelf(c, a->Play(static_cast<float>(c.Number(2)), std::string(c.Text(3)), FlagOr(c, 4, false)));
}

void PlayFrame(ScriptCall& c) {
  auto* a = Self<VorUIAnimation>(c);
  PushSelf(c, a->PlayFrame(std::string(c.Text(2)), c.Int32(3)));
}

struct ClipBindings {
  static SrcAnimator* S(ScriptCall& c) { return Self<SrcAnimator>(c); }
  // Scripts give speed, loop and then sprites, while the C++ method takes the sprites first. The
  // sprites must start at argument 4, so defaults are requested with nil: SetClips(nil, nil, s1,
  // s2) means speed 0 and loop true.
  static void SetClips(ScriptCall& c) {
    SrcAnimator* a = S(c);
    const int speed = c.IsNil(2) ? 0 : c.Int32(2);
    const bool loop = FlagOr(c, 3, true);
    const std::vector<Sprite*> sprites = ObjectsFrom<Sprite>(c, 4, "Sprite");
    PushSelf(c, a->SetClips(sprites, speed, loop));
  }
  static void SetSpeed(ScriptCall& c) { PushSelf(c, S(c)->SetSpeed(static_cast<float>(c.Number(2)))); }
  static void SetPath(ScriptCall& c) { PushSelf(c, S(c)->SetPath(std::string(c.Text(2)))); }
  static void Loop(ScriptCall& c) { PushSelf(c, S(c)->Loop(c.Boolean(2))); }
  static void OnEvent(ScriptCall& c) {
    SrcAnimator* a = S(c);
    PushSelf(c, a->OnEvent(c.Int32(2), ScriptArguments::CallbackAt(c, 3, "OnEvent"), FlagOr(c, 4, true)));
  }
  // The member function is a template argument, so OnComplete and OnHalf share this body while
  // each still gets a plain function to register. A method bound this way must have exactly this
  // signature.
  template <SrcAnimator* (SrcAnimator::*Register)(std::function<void()>, bool)>
  static void OnFrameOf(ScriptCall& c) {
    SrcAnimator* a = S(c);
    PushSelf(c, (a->*Register)(ScriptArguments::CallbackAt(c, 2, "callback"), FlagOr(c, 3, true)));
  }
  // Nil stands for 1 here, not for 0 as it does for the speed in SetClips.
  static void SetNativeSize(ScriptCall& c) { PushSelf(c, S(c)->setNativeSize(c.IsNil(2) ? 1 : c.Int32(2))); }
  // Pushes nothing, unlike the setters that return the component, so a script cannot chain a call
  // after it.
  static void SetSprite(ScriptCall& c) { S(c)->setSprite(c.CheckObject<Sprite>(2, "Sprite")); }
  static void SpeedTime(ScriptCall& c) { c.PushNumber(S(c)->speedTime); }
  static void SetSpeedTime(ScriptCall& c) { S(c)->speedTime = static_cast<float>(c.Number(2)); }
  // Scripts see both a method Loop and a field loop, which differ only in case. The method returns
  // the component for chaining; the field reads and writes the flag directly.
  static void LoopField(ScriptCall& c) { c.PushBoolean(S(c)->loop); }
  static void SetLoopField(ScriptCall& c) { S(c)->loop = c.Boolean(2); }
  static void ClipsCount(ScriptCall& c) { c.PushInteger(S(c)->clipsCount()); }
  static void CurFrame(ScriptCall& c) { c.PushInteger(S(c)->curFrame()); }

  // clipsCount and curFrame get no setter, while speedTime and loop can also be written.
  static void Declare(BindingModule& m) {
    m.Class<SrcAnimator>(kName<SrcAnimator>)
        .Function("Get", &ScriptArguments::GetComponent<SrcAnimator>)
        .Method("SetClips", &SetClips)
        .Method("SetSpeed", &SetSpeed)
        .Method("SetPath", &SetPath)
        .Method("Loop", &Loop)
        .Method("OnEvent", &OnEvent)
        .Method("OnComplete", &OnFrameOf<&SrcAnimator::OnComplete>)
        .Method("OnHalf", &OnFrameOf<&SrcAnimator::OnHalf>)
        .Method("setNativeSize", &SetNativeSize)
        .Method("setSprite", &SetSprite)
        .Field("speedTime", &SpeedTime, &SetSpeedTime)
        .Field("loop", &LoopField, &SetLoopField)
        .Field("clipsCount", &ClipsCount)
        .Field("curFrame", &CurFrame);
  }
};

// The member pointer is a template argument, so one body serves all the clip-name fields while
// each instantiation is a plain function that can be registered. A new std::string member needs
// only another Field line.
template <std::string SkeletonAnimaCollection::*Name>
void ClipName(ScriptCall& c) {
  c.PushText(Self<SkeletonAnimaCollection>(c)->*Name);
}

// Builds a table datum with one text entry per skill, in the stored order. The table is made anew
// on each read, so a script that reads the field in a loop does better to keep the result.
void Skills(ScriptCall& c) {
  ScriptDatum list;
  list.type = ScriptType::Table;
  for (const std::string& s : Self<SkeletonAnimaCollection>(c)->skills) {
    ScriptDatum d;
    d.type = ScriptType::Text;
    d.text = s;
    list.list.push_back(std::move(d));
  }
  c.PushDatum(list);
}

// map:Get(name) -> x, y (nil when absent); map.count.
void DeclarePlacementMap(BindingModule& m) {
  m.Class<PlacementMap>("PlacementMap")
      .Method("Get",
              [](ScriptCall& c) {
                // Holding a shared pointer keeps the map alive during the call, whoever else lets
                // go of it.
                auto map = c.Shared<PlacementMap>(1);
                // The lines below dereference map, so they rely on Fail not returning.
                if (!map) c.Fail(1, "PlacementMap");
                // find does not insert a missing name, as operator[] would, into a map that
                // components may share.
                auto it = map->find(std::string(c.Text(2)));
                if (it == map->end()) return c.PushNil();
                c.PushNumber(it->second.x);
                c.PushNumber(it->second.y);
              })
      .Field("count", [](ScriptCall& c) {
        auto map = c.Shared<PlacementMap>(1);
        if (!map) c.Fail(1, "PlacementMap");
        c.PushInteger(static_cast<std::int64_t>(map->size()));
      });
}

void DeclareCollection(BindingModule& m) {
  using C = SkeletonAnimaCollection;
  // These fields have getters only, and each read fetches the component's present value.
  m.Class<C>(kName<C>)
      .Function("Get", &ScriptArguments::GetComponent<C>)
      .Field("walk", &ClipName<&C::walk>)
      .Field("run", &ClipName<&C::run>)
      .Field("idle", &ClipName<&C::idle>)
      .Field("atk", &ClipName<&C::atk>)
      .Field("magic", &ClipName<&C::magic>)
      .Field("archer", &ClipName<&C::archer>)
      .Field("hit", &ClipName<&C::hit>)
      .Field("dead", &ClipName<&C::dead>)
      .Field("fly", &ClipName<&C::fly>)
      .Field("flyIdle", &ClipName<&C::flyIdle>)
      .Field("skills", &Skills);
}

}  // namespace

void RegisterSpritesBindings() {
  // Only a function is handed over here; the classes are declared when it is run with a module.
  BindingRegistry::Register("sprites", 1, [](BindingModule& m) {
    // The play methods are added per class because their arguments differ: VorAnimation takes two
    // call forms and a second flag, VorUIAnimation has PlayFrame instead.
    FrameAnimationBindings<VorAnimation>::Declare(m).Method("Play", &PlayVor).Method("SetScaleRate", &SetScaleRate);
    FrameAnimationBindings<VorUIAnimation>::Declare(m).Method("Play", &PlayUi).Method("PlayFrame", &PlayFrame);
    ClipBindings::Declare(m);
    DeclarePlacementMap(m);
    DeclareCollection(m);
  });
}

}  // namespace vexora
