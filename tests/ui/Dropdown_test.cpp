#include "vexora/ui/Dropdown.h"

#include <gtest/gtest.h>

#include "vexora/core/Template.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

// A dropdown as scenes hold it: caption label, an inactive template with a
// content holding one item toggle whose child "Label" shows the text.
const char* const kDropdown = R"({"name": "Dropdown",
  "transform": {"type": "RectTransform", "fields": {"sizeDelta": [200, 40]}},
  "components": [{"type": "Image"}, {"type": "Dropdown", "fields": {
    "template": {"object": 2, "component": 0}, "captionText": {"object": 1, "component": 1},
    "options": ["一", "二", "三"], "value": 0}}],
  "children": [
    {"name": "Label", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [180, 30]}},
     "components": [{"type": "Text"}]},
    {"name": "Template", "active": false,
     "transform": {"type": "RectTransform", "fields": {"pivot": [0.5, 1], "anchoredPosition": [0, -20], "sizeDelta": [200, 150]}},
     "components": [{"type": "Image"}],
     "children": [
       {"name": "Content", "transform": {"type": "RectTransform", "fields": {
          "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 30]}},
        "children": [
          {"name": "Item", "transform": {"type": "RectTransform", "fields": {
             "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 30]}},
           "components": [{"type": "Image"}, {"type": "Toggle"}],
           "children": [{"name": "Label", "transform": {"type": "RectTransform", "fields": {
             "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}, "components": [{"type": "Text"}]}]}
        ]}
     ]}
  ]})";

class DropdownTest : public test::UiFixture {
 protected:
  DropdownTest() {
    GameObject* go = Template::Parse(kDropdown)->Instantiate(canvas());
    dropdown = go->GetComponent<Dropdown>();
    dropdown->onValueChanged.Add([this](int v) { j.push_back("value " + std::to_string(v)); });
    Step();  // Start: the caption shows the value
  }
  Dropdown* dropdown = nullptr;
};

TEST_F(DropdownTest, ACaptionShowsTheChosenOption) {
  EXPECT_EQ(dropdown->captionText->text(), "一");
  dropdown->SetValueWithoutNotify(2);
  EXPECT_EQ(dropdown->captionText->text(), "三");
  dropdown->SetValue(9);  // clamped to the last option, already chosen
  EXPECT_TRUE(j.empty());
}

TEST_F(DropdownTest, ATapOpensOneLabelledTogglePerOptionAndTappingOneChoosesIt) {
  Tap({640, 360});
  ASSERT_TRUE(dropdown->IsExpanded());
  std::vector<Toggle*> items;
  for (Toggle* t : dropdown->list()->GetComponentsInChildren<Toggle>()) items.push_back(t);
  ASSERT_EQ(items.size(), 3u);
  std::vector<std::string> labels;
  for (Toggle* t : items) labels.push_back(t->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text());
  EXPECT_EQ(labels, (std::vector<std::string>{"一", "二", "三"}));
  EXPECT_TRUE(items[0]->isOn());
  EXPECT_FALSE(items[1]->isOn());

  // Items hang 30 units apart below the dropdown: the list's top is at
  // 360 - 20, the second item's centre 30 + 15 below it.
  Tap({640, 340 - 45});
  EXPECT_EQ(j, (test::Journal{"value 1"}));
  EXPECT_EQ(dropdown->captionText->text(), "二");
  Step();  // the list goes at the end of the frame it was closed in
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_EQ(GameObject::Find("Canvas/Dropdown(Clone)/Dropdown List"), nullptr);
}

TEST_F(DropdownTest, ATapOutsideTheListClosesItUnchanged) {
  Tap({640, 360});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({100, 700});
  EXPECT_FALSE(dropdown->IsExpanded());
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(dropdown->value(), 0);
}

TEST_F(DropdownTest, InMultiSelectModeItemsToggleOnTheirOwn) {
  dropdown->multiSelect = true;
  Tap({640, 360});
  ASSERT_TRUE(dropdown->IsExpanded());
  Tap({640, 340 - 45});  // the second item
  Tap({640, 340 - 75});  // the third
  EXPECT_TRUE(dropdown->IsExpanded());
  std::vector<bool> on;
  for (Toggle* t : dropdown->list()->GetComponentsInChildren<Toggle>()) on.push_back(t->isOn());
  EXPECT_EQ(on, (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(dropdown->captionText->text(), "一");
}

}  // namespace
}  // namespace vexora
