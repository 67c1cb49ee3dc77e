// A multi-select dropdown driven by taps: MultiSelectEventTool on the
// dropdown, MultiSelectDropdownToggleTool on its item template.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/ui/Dropdown.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/Toggle.h"
#include "vexora/widgets/MultiSelectDropdownToggleTool.h"
#include "vexora/widgets/MultiSelectEventTool.h"
#include "vexora/widgets/WidgetsComponents.h"
#include "vexora_test/UiFixture.h"

namespace vexora {
namespace {

using Texts = std::vector<std::string>;

class MultiSelectTest : public test::UiFixture {
 protected:
  MultiSelectTest() {
    RegisterWidgetsComponents();  // the item's tool is cloned with its fields
    RectTransform* box = AddRect("filter", canvas(), {0, 250}, {200, 40});
    dropdown = box->gameObject()->AddComponent<Dropdown>();
    caption = AddRect("caption", box, {0, 0}, {200, 40}, false)->gameObject()->AddComponent<Text>();
    dropdown->captionText = caption;
    RectTransform* tmpl = AddRect("Template", box, {0, -200}, {200, 300});
    dropdown->templateRect = tmpl;
    // The item: a toggle with a "Label" that reads "Toggle" in the template.
    RectTransform* item = AddRect("Item", tmpl, {0, 100}, {200, 40});
    auto* toggle = item->gameObject()->AddComponent<Toggle>();
    AddRect("Label", item, {0, 0}, {200, 40}, false)->gameObject()->AddComponent<Text>()->SetText("Toggle");
    auto* option = item->gameObject()->AddComponent<MultiSelectDropdownToggleTool>();
    option->multiSelectToggle = toggle;
    option->multiSelectDropdown = dropdown;
    tool = box->gameObject()->AddComponent<MultiSelectEventTool>();
    tool->multiSelectDropdown = dropdown;
    option->multiSelectEventTool = tool;
    dropdown->AddOptions({"全选", "战士", "法师", "道士"});
    Step();  // starts
    Step();  // the tool's 1 ms wait is over
  }

  void Open() {
    Tap(UiFixture::Center(dropdown->GetComponent<RectTransform>()));
    ASSERT_TRUE(dropdown->IsExpanded());
    Step();  // the items start
  }
  void Close() {
    Tap({1200, 50});  // the blocker
    ASSERT_FALSE(dropdown->IsExpanded());
  }
  // The shown item whose label reads `label`.
  Toggle* Item(const std::string& label) {
    for (Toggle* t : dropdown->list()->GetComponentsInChildren<Toggle>())
      if (t->transform()->Find("Label")->gameObject()->GetComponent<Text>()->text() == label) return t;
    ADD_FAILURE() << "no item " << label;
    return nullptr;
  }
  void TapItem(const std::string& label) {
    Tap(UiFixture::Center(static_cast<RectTransform*>(Item(label)->transform())));
  }
  // The on state of 全选, 战士, 法师, 道士.
  std::vector<bool> States() {
    std::vector<bool> out;
    for (const char* l : {"全选", "战士", "法师", "道士"}) out.push_back(Item(l)->isOn());
    return out;
  }
  Texts Values() const { return Texts(tool->myValues.begin(), tool->myValues.end()); }

  Dropdown* dropdown;
  Text* caption;
  MultiSelectEventTool* tool;
};

TEST_F(MultiSelectTest, TheCaptionReadsMultiSelectShortlyAfterStart) {
  EXPECT_EQ(caption->text(), "多选");
  EXPECT_EQ(tool->lookValues, &tool->myValues);
}

TEST_F(MultiSelectTest, SelectAllCascadesAndFollowsTheOptions) {
  Open();
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(tool->multiSelectToggle.size(), 4u) << "the template item does not count";

  TapItem("全选");
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Values(), (Texts{"战士", "法师", "道士"}));
  EXPECT_TRUE(dropdown->IsExpanded()) << "picking an item keeps the list open";
  EXPECT_EQ(dropdown->value(), 0);
  EXPECT_EQ(caption->text(), "多选");

  TapItem("法师");  // off: select-all goes off, only this text leaves
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(Values(), (Texts{"战士", "道士"}));

  TapItem("法师");  // the last one off comes back on: select-all on again
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(Values(), (Texts{"战士", "道士", "法师"}));

  TapItem("全选");  // off: everything off
  EXPECT_EQ(States(), (std::vector<bool>{false, false, false, false}));
  EXPECT_TRUE(Values().empty());
  EXPECT_FALSE(MultiSelectDropdownToggleTool::isNoTriggerValueChanged);
}

TEST_F(MultiSelectTest, ReopeningShowsTheSelection) {
  Open();
  TapItem("战士");
  TapItem("道士");
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false, true}));
  Close();
  Step();  // the list is destroyed at the end of the frame
  EXPECT_TRUE(tool->multiSelectToggle.empty());
  EXPECT_EQ(Values(), (Texts{"战士", "道士"}));

  Open();
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false, true}));
  TapItem("法师");
  Close();
  Step();
  Open();
  EXPECT_EQ(States(), (std::vector<bool>{true, true, true, true}));
  EXPECT_EQ(tool->multiSelectToggle.size(), 4u);
}

}  // namespace
}  // namespace vexora
