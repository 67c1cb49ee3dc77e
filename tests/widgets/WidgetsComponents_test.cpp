/*
 * Checks that widget components can be read from JSON templates, copied with their object and
 * written out again. Parsing turns the text into a template, instantiating builds the objects, and
 * the tests then compare fields and references on the live components. References in the JSON are
 * numbers within the template, so much of the checking is that each one ends up at the right
 * object in the new hierarchy.
 */
#include "vexora/widgets/WidgetsComponents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/widgets/BtnClickEvent.h"
#include "vexora/widgets/MoveStick.h"
#include "vexora/widgets/MultiSelectDropdownToggleTool.h"
#include "vexora/widgets/MultiSelectEventTool.h"
#include "vexora/widgets/ToggleColorChange.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

class WidgetsComponentsTest : public test::UiFixture {
 protected:
  // Registration comes before any test body, so the type names in the JSON are known when a
  // template is parsed and instantiated.
  WidgetsComponentsTest() { RegisterWidgetsComponents(); }
};

TEST_F(WidgetsComponentsTest, TemplatesCarryTheEditorFields) {
  // In "dic", object 0 is the root and object 1 its child panel. The entries name the child first,
  // so the order of the list and the targets of the references are checked separately.
  auto tmpl = Template::Parse(R"json({
    "name": "hud", "transform": {"type": "RectTransform"},
    "components": [
      {"type": "MoveStick", "fields": {"endFade": false, "onCircle": true, "open": false}},
      {"type": "Toggle"},
      {"type": "ToggleColorChange", "fields": {"on": [1, 0, 0, 1], "gs": []}},
      {"type": "BtnClickEvent", "fields": {"dic": [{"key": {"object": 1}, "value": true},
                                                  {"key": {"object": 0}, "value": false}]}},
      {"type": "MultiSelectEventTool", "fields": {"myValues": ["战士"]}}
    ],
    "children": [{"name": "panel", "active": false, "transform": {"type": "RectTransform"}}]
  })json");
  GameObject* hud = tmpl->Instantiate(canvas());
  auto* stick = hud->GetComponent<MoveStick>();
  ASSERT_NE(stick, nullptr);
  EXPECT_FALSE(stick->endFade);
  EXPECT_TRUE(stick->onCircle);
  EXPECT_FALSE(stick->open);
  auto* colours = hud->GetComponent<ToggleColorChange>();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->on, Color(1, 0, 0, 1));
  // "off" is not in the JSON, so it keeps the component's default of opaque white.
  EXPECT_EQ(colours->off, Color(1, 1, 1, 1));
  auto* click = hud->GetComponent<BtnClickEvent>();
  ASSERT_NE(click, nullptr);
  ASSERT_EQ(click->dic.size(), 2u);
  EXPECT_EQ(click->dic[0].key.get(), hud->transform()->GetChild(0)->gameObject());
  EXPECT_TRUE(click->dic[0].value);
  EXPECT_EQ(click->dic[1].key.get(), hud);
  auto* tool = hud->GetComponent<MultiSelectEventTool>();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->myValues, (MyList<std::string>{"战士"}));

  // A clone carries the same.
  GameObject* copy = Instantiate(*hud);
  ASSERT_EQ(copy->GetComponent<BtnClickEvent>()->dic.size(), 2u);
  // The clone's reference points at the clone itself, not at the object it was copied from.
  EXPECT_EQ(copy->GetComponent<BtnClickEvent>()->dic[1].key.get(), copy);
  EXPECT_FALSE(copy->GetComponent<MoveStick>()->endFade);
  // Each logged error becomes a test failure with its text, so a problem that was only logged
  // while building or cloning does not pass unnoticed.
  for (const std::string& l : log_.Lines(LogLevel::Error)) ADD_FAILURE() << l;
}

TEST_F(WidgetsComponentsTest, TheEventToolIsReadUnderEitherName) {
  // The field may be stored under either of two names. Both rounds must fill the same member, and
  // the trace tells which name failed.
  for (const char* name : {"multiSelectEventTool", "multiSelectDropdownTool"}) {
    SCOPED_TRACE(name);
    // The field name is spliced in between two raw strings. The reference's component 1 reaches
    // the event tool even though that is the first entry in the root's component list.
    auto tmpl = Template::Parse(std::string(R"json({
      "name": "filter", "components": [{"type": "MultiSelectEventTool"}],
      "children": [{"name": "Item", "components": [
        {"type": "MultiSelectDropdownToggleTool", "fields": {")json") +
                                name + R"json(": {"object": 0, "component": 1}}}]}]
    })json");
    GameObject* filter = tmpl->Instantiate();
    auto* item = filter->transform()->GetChild(0)->gameObject()->GetComponent<MultiSelectDropdownToggleTool>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->multiSelectEventTool.get(), filter->GetComponent<MultiSelectEventTool>());
    // Written back under the current name only.
    const std::string json = Template::FromObject(*filter)->ToJson();
    EXPECT_NE(json.find(R"("multiSelectEventTool":{"object":0,"component":1})"), std::string::npos) << json;
    // The second name still appears in the output, but as null, so the reference is stored once.
    EXPECT_NE(json.find(R"("multiSelectDropdownTool":null)"), std::string::npos) << json;
  }
}

}  // namespace
}  // namespace vexora
