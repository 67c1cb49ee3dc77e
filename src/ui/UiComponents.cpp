/*
 * Describes the interface components to ComponentRegistry: a type name, then named fields with a
 * way to read and write each. The work is split into layout, graphics and controls, and a type is
 * registered only when the registry has no entry for it yet. Plain members are given as Field,
 * while values that must pass through a setter are given as Property, often by way of VX_PROP. The
 * order of the fields matters in several types, where one value is placed relative to another or
 * fills a list that another has sized.
 */
#include "vexora/ui/UiComponents.h"

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/render/Resources.h"
#include "vexora/ui/Button.h"
#include "vexora/ui/Canvas.h"
#include "vexora/ui/CanvasRenderer.h"
#include "vexora/ui/CanvasScaler.h"
#include "vexora/ui/Dropdown.h"
#include "vexora/ui/EventSystem.h"
#include "vexora/ui/EventTrigger.h"
#include "vexora/ui/GraphicRaycaster.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Mask.h"
#include "vexora/ui/RectTransform.h"
#include "vexora/ui/ScrollRect.h"
#include "vexora/ui/Scrollbar.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora/ui/ToggleGroup.h"

namespace vexora {
namespace {

// Asks by C++ type and not by name. A type that is already registered keeps its description, and
// running the registration again adds no second one.
template <class T>
bool Missing() {
  return ComponentRegistry::Find(std::type_index(typeid(T))) == nullptr;
}

// A getter/setter pair as a field.
#define VX_PROP(name, getter, setter) \
  Property(name, [](const auto& c) { return c.getter(); }, [](auto& c, auto v) { c.setter(std::move(v)); })

// Shared by Image and Text, and called before their own fields, so color and raycastTarget lead
// both lists. The template keyword is needed because the builder's type depends on T.
template <class T>
void GraphicFields(ComponentTypeBuilder<T>& b) {
  b.VX_PROP("color", color, SetColor).template Field<bool>("raycastTarget", &T::raycastTarget);
}

// Shared by Button, Toggle, Dropdown and Scrollbar. The colour settings sit inside the colors
// member, so each gets a Property that reads or writes one part of it and leaves the others alone.
// These writes go straight into the struct; only interactable passes through a setter.
template <class T>
void SelectableFields(ComponentTypeBuilder<T>& b) {
  b.VX_PROP("interactable", interactable, SetInteractable)
      .template Field<Ref<Graphic>>("targetGraphic", &T::targetGraphic)
      .template Field<Selectable::Transition>("transition", &T::transition)
      .Property(
          "normalColor", [](const T& s) { return s.colors.normalColor; },
          [](T& s, Color c) { s.colors.normalColor = c; })
      .Property(
          "highlightedColor", [](const T& s) { return s.colors.highlightedColor; },
          [](T& s, Color c) { s.colors.highlightedColor = c; })
      .Property(
          "pressedColor", [](const T& s) { return s.colors.pressedColor; },
          [](T& s, Color c) { s.colors.pressedColor = c; })
      .Property(
          "selectedColor", [](const T& s) { return s.colors.selectedColor; },
          [](T& s, Color c) { s.colors.selectedColor = c; })
      .Property(
          "disabledColor", [](const T& s) { return s.colors.disabledColor; },
          [](T& s, Color c) { s.colors.disabledColor = c; })
      .Property(
          "colorMultiplier", [](const T& s) { return s.colors.colorMultiplier; },
          [](T& s, float f) { s.colors.colorMultiplier = f; })
      .Property(
          "fadeDuration", [](const T& s) { return s.colors.fadeDuration; },
          [](T& s, float f) { s.colors.fadeDuration = f; });
}

// Each type has its own check, so one that is already registered does not hold back the others.
void RegisterLayout() {
  if (Missing<RectTransform>()) {
    // Anchors and pivot before positions: the anchored position is placed
    // relative to them.
    ComponentRegistry::Register<RectTransform>("RectTransform")
        .VX_PROP("anchorMin", anchorMin, SetAnchorMin)
        .VX_PROP("anchorMax", anchorMax, SetAnchorMax)
        .VX_PROP("pivot", pivot, SetPivot)
        .VX_PROP("sizeDelta", sizeDelta, SetSizeDelta)
        .VX_PROP("anchoredPosition", anchoredPosition, SetAnchoredPosition);
  }
  // The Canvas and CanvasScaler settings are public members and are written directly, with no
  // setter run on the way.
  if (Missing<Canvas>()) {
    ComponentRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit);
  }
  if (Missing<CanvasScaler>()) {
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  }
  if (Missing<CanvasRenderer>()) ComponentRegistry::Register<CanvasRenderer>("CanvasRenderer").Field("cull", &CanvasRenderer::cull);
  if (Missing<GraphicRaycaster>())
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster")
        .Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
  if (Missing<EventSystem>())
    ComponentRegistry::Register<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  if (Missing<Mask>()) ComponentRegistry::Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
}

void RegisterGraphics() {
  if (Missing<Image>()) {
    // The builder is kept in a variable because the shared fields are added by a helper before the
    // chain of Image's own fields goes on.
    auto b = ComponentRegistry::Register<Image>("Image");
    GraphicFields(b);
    // The value travels as a Ref, and the setter unwraps it into the plain pointer that SetSprite
    // takes.
    b.Property(
         "sprite", [](const Image& i) { return i.sprite(); }, [](Image& i, Ref<Sprite> s) { i.SetSprite(s.get()); })
        // Scenes written as text name their sprite by resource path; the
        // loaded sprite is then what "sprite" holds (and what copies keep).
        .Property(
            "spritePath", [](const Image&) { return std::string(); },
            [](Image& i, std::string path) {
              // The getter hands out an empty path, so writing back the values that were read
              // stops here and keeps the sprite set through "sprite". Without this return it would
              // look up a resource with no name and replace that sprite with the outcome.
              if (path.empty()) return;
              Sprite* sprite = Resources::Load<Sprite>(path);
              // A failed load is logged with the object's name and the path, but does not stop the
              // setter: SetSprite is still called, with null.
              if (!sprite)
                Logger::Error("Image on '" + i.gameObject()->name() + "': no sprite \"" + path + "\" in the resources");
              i.SetSprite(sprite);
            })
        .VX_PROP("type", type, SetType)
        .VX_PROP("fillMethod", fillMethod, SetFillMethod)
        .VX_PROP("fillOrigin", fillOrigin, SetFillOrigin)
        .VX_PROP("fillAmount", fillAmount, SetFillAmount)
        .VX_PROP("fillClockwise", fillClockwise, SetFillClockwise)
        .VX_PROP("preserveAspect", preserveAspect, SetPreserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  }
  if (Missing<Text>()) {
    auto b = ComponentRegistry::Register<Text>("Text");
    GraphicFields(b);
    // Content, font and spacing go through setters so that the component learns of the change; the
    // two overflow modes are plain members.
    b.VX_PROP("text", text, SetText)
        .VX_PROP("font", font, SetFont)
        .VX_PROP("fontSize", fontSize, SetFontSize)
        .VX_PROP("alignment", alignment, SetAlignment)
        .VX_PROP("lineSpacing", lineSpacing, SetLineSpacing)
        .VX_PROP("supportRichText", supportRichText, SetSupportRichText)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow);
  }
}

// The types with SelectableFields get those first and their own fields after. ToggleGroup,
// ScrollRect and EventTrigger do without them.
void RegisterControls() {
  if (Missing<Button>()) {
    auto b = ComponentRegistry::Register<Button>("Button");
    SelectableFields(b);
    // The click wiring is two separate lists inside onClick(), each replaced whole by its own
    // setter. Neither setter resizes the other list, so both have to be written to keep their
    // lengths equal.
    b.Property(
         "clickTargets", [](const Button& x) { return x.onClick().targets; },
         [](Button& x, std::vector<Ref<GameObject>> v) { x.onClick().targets = std::move(v); })
        .Property(
            "clickMethods", [](const Button& x) { return x.onClick().methods; },
            [](Button& x, std::vector<std::string> v) { x.onClick().methods = std::move(v); });
  }
  if (Missing<ToggleGroup>())
    ComponentRegistry::Register<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  if (Missing<Toggle>()) {
    auto b = ComponentRegistry::Register<Toggle>("Toggle");
    SelectableFields(b);
    // Uses the setter that does not notify, because filling in a stored state is not a change made
    // by the user and should not run the listeners. isOn is listed before group, so in this order
    // the toggle has its state before it is given its group.
    b.Property("isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, bool on) { t.SetIsOnWithoutNotify(on); })
        .Field("graphic", &Toggle::graphic)
        .Property(
            "group", [](const Toggle& t) { return Ref<ToggleGroup>(t.group()); },
            [](Toggle& t, Ref<ToggleGroup> g) { t.SetGroup(g.get()); });
  }
  if (Missing<Dropdown>()) {
    auto b = ComponentRegistry::Register<Dropdown>("Dropdown");
    SelectableFields(b);
    // The member is called templateRect because template is a C++ keyword; the field name has no
    // such limit. options is listed before value, so in this order the list is already filled when
    // the index is set.
    b.Field("template", &Dropdown::templateRect)
        .Field("captionText", &Dropdown::captionText)
        .Field("captionImage", &Dropdown::captionImage)
        .Field("itemText", &Dropdown::itemText)
        .Field("itemImage", &Dropdown::itemImage)
        .Property(
            "options",
            [](const Dropdown& d) {
              // Only the texts leave through this field; whatever else an option holds is not part
              // of it.
              std::vector<std::string> texts;
              for (const auto& o : d.options) texts.push_back(o.text);
              return texts;
            },
            [](Dropdown& d, std::vector<std::string> texts) {
              // Starts from an empty list, so that old options do not pile up in front of the new
              // ones. Given the texts "A" and "B", the dropdown ends with exactly two options,
              // each with null as its second member.
              d.options.clear();
              for (auto& t : texts) d.options.push_back({std::move(t), nullptr});
            })
        .Property("value", [](const Dropdown& d) { return d.value(); }, [](Dropdown& d, int v) { d.SetValueWithoutNotify(v); });
  }
  if (Missing<Scrollbar>()) {
    auto b = ComponentRegistry::Register<Scrollbar>("Scrollbar");
    SelectableFields(b);
    // Direction, size and number of steps are listed before value, so in this order the bar is set
    // up when its value arrives. The value uses the setter that does not notify, as isOn does for
    // Toggle.
    b.Field("handleRect", &Scrollbar::handleRect)
        .VX_PROP("direction", direction, SetDirection)
        .VX_PROP("size", size, SetSize)
        .VX_PROP("numberOfSteps", numberOfSteps, SetNumberOfSteps)
        .Property("value", [](const Scrollbar& s) { return s.value(); }, [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); });
  }
  if (Missing<ScrollRect>()) {
    // These are settings only, all of them plain members. The scroll position and velocity are
    // running state and have no field here.
    ComponentRegistry::Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
  }
  if (Missing<EventTrigger>()) {
    // Entries as parallel lists: event type, and the wired target and message.
    ComponentRegistry::Register<EventTrigger>("EventTrigger")
        .Property(
            "eventIDs",
            [](const EventTrigger& t) {
              std::vector<int> ids;
              // The enum is written as an int, so the list holds plain numbers; the setter casts
              // them back.
              for (const auto& e : t.triggers) ids.push_back(static_cast<int>(e.eventID));
              return ids;
            },
            [](EventTrigger& t, std::vector<int> ids) {
              // This list fixes the number of entries exactly, both up and down: three IDs written
              // over five triggers leave three. The entries that stay keep their target and method
              // until those lists are written too.
              t.triggers.resize(ids.size());
              for (std::size_t i = 0; i < ids.size(); ++i) t.triggers[i].eventID = static_cast<EventTriggerType>(ids[i]);
            })
        .Property(
            "targets",
            [](const EventTrigger& t) {
              std::vector<Ref<GameObject>> v;
              for (const auto& e : t.triggers) v.push_back(e.target);
              return v;
            },
            [](EventTrigger& t, std::vector<Ref<GameObject>> v) {
              // Grows the list but never shrinks it: with three entries and two targets, the third
              // entry keeps the target it had. Growing is needed when this list is the longer one
              // or comes before eventIDs, as the loop would otherwise index past the end.
              if (t.triggers.size() < v.size()) t.triggers.resize(v.size());
              for (std::size_t i = 0; i < v.size(); ++i) t.triggers[i].target = v[i];
            })
        .Property(
            "methods",
            [](const EventTrigger& t) {
              std::vector<std::string> v;
              for (const auto& e : t.triggers) v.push_back(e.method);
              return v;
            },
            [](EventTrigger& t, std::vector<std::string> v) {
              // Follows the same rule as targets. The strings can be moved out because v is the
              // setter's own copy.
              if (t.triggers.size() < v.size()) t.triggers.resize(v.size());
              for (std::size_t i = 0; i < v.size(); ++i) t.triggers[i].method = std::move(v[i]);
            });
  }
}

#undef VX_PROP

}  // namespace

void RegisterUiComponents() {
  RegisterLayout();
  RegisterGraphics();
  RegisterControls();
}

}  // namespace vexora
