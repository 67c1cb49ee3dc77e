/*
 * Exercises button clicks from both sources of handlers: those wired by name in a JSON template
 * and those added in code. Handlers append to a shared list of strings, so a test can compare
 * which ran and in what order. The remaining tests cover when a click is refused, how a throwing
 * handler is contained, what a clone keeps and how an image limits its fill.
 */
#include "vexora/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora/ui/Image.h"
#include "vexora/ui/Text.h"
#include "vexora/ui/UiComponents.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// Receivers are created by the template, which cannot hand them the test's list, so they reach it
// through this pointer. It is only set while a ButtonTest exists.
std::vector<std::string>* g_heard = nullptr;

// A scene-side receiver of wired clicks.
class ClickReceiver : public Behaviour {
 public:
  void Retry(const std::string&) { g_heard->push_back("retry on " + gameObject()->name()); }
};

class ButtonTest : public test::EngineFixture {
 protected:
  ButtonTest() {
    // Types must be registered before a template naming them is instantiated. Message binds the
    // string "Retry", as used in clickMethods, to the member function.
    RegisterUiComponents();
    ComponentRegistry::Register<ClickReceiver>("ClickReceiver").Message("Retry", &ClickReceiver::Retry);
    g_heard = &heard;
  }
  ~ButtonTest() override {
    // The registry is static and outlives the test, so the type is taken out again for the next
    // one to register afresh.
    ComponentRegistry::Unregister("ClickReceiver");
    g_heard = nullptr;
  }
  std::vector<std::string> heard;
};

// A dialog whose "OK" is wired in the template to the receiver on "Dialog".
const char* const kDialog = R"({"name": "Dialog", "components": [{"type": "ClickReceiver"}], "children": [
  {"name": "btnOk", "components": [{"type": "Button", "fields": {
     "clickTargets": [{"object": 0}], "clickMethods": ["Retry"]}}]},
  {"name": "txt", "components": [{"type": "Text", "fields": {"text": "重试"}},
                                 {"type": "Image", "fields": {"fillAmount": 0.25}}]}]})";

TEST_F(ButtonTest, RemovingCodeHandlersKeepsTheHandlersWiredInTheScene) {
  GameObject* dialog = Template::Parse(kDialog)->Instantiate();
  Button* ok = dialog->transform()->Find("btnOk")->gameObject()->GetComponent<Button>();
  ASSERT_NE(ok, nullptr);
  ok->onClick().AddListener([&] { heard.push_back("code 1"); });
  EventToken second = ok->onClick().AddListener([&] { heard.push_back("code 2"); });

  EXPECT_TRUE(ok->Click());
  // Wired handlers come first, then code handlers in the order they were added.
  EXPECT_EQ(heard, (std::vector<std::string>{"retry on Dialog(Clone)", "code 1", "code 2"}));

  heard.clear();
  EXPECT_TRUE(ok->onClick().RemoveListener(second));
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"retry on Dialog(Clone)", "code 1"}));

  heard.clear();
  // Only the handlers added in code go; the wired one still runs below, ahead of the new one.
  ok->onClick().RemoveAllListeners();
  ok->onClick().AddListener([&] { heard.push_back("new"); });
  ok->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"retry on Dialog(Clone)", "new"}));
}

TEST_F(ButtonTest, AClickNeedsAnInteractableLiveButton) {
  GameObject* go = GameObject::Create("b");
  Button* b = go->AddComponent<Button>();
  int clicks = 0;
  b->onClick().AddListener([&] { ++clicks; });
  b->SetInteractable(false);
  EXPECT_FALSE(b->Click());
  b->SetInteractable(true);
  go->SetActive(false);
  // Still interactable here, so the inactive object alone makes Click return false.
  EXPECT_FALSE(b->Click());
  go->SetActive(true);
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
  Button* b = GameObject::Create("b")->AddComponent<Button>();
  int after = 0;
  b->onClick().AddListener([] { throw std::runtime_error("boom"); });
  b->onClick().AddListener([&] { ++after; });
  // The exception does not leave Click, which still reports the click as made.
  EXPECT_TRUE(b->Click());
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "click handler failed: boom"));
}

TEST_F(ButtonTest, TemplatesCarryTextsAndFillAmountsAndClonesKeepThem) {
  GameObject* dialog = Template::Parse(kDialog)->Instantiate();
  GameObject* txt = dialog->transform()->Find("txt")->gameObject();
  EXPECT_EQ(txt->GetComponent<Text>()->text(), "重试");
  EXPECT_FLOAT_EQ(txt->GetComponent<Image>()->fillAmount(), 0.25f);

  // Clones an object that is itself an instance, not the template, so the wiring has to be carried
  // over from live components.
  GameObject* copy = Instantiate(*dialog);
  Button* copied = copy->transform()->Find("btnOk")->gameObject()->GetComponent<Button>();
  copied->Click();
  // The clone's wiring points at the clone's own dialog.
  EXPECT_EQ(heard, (std::vector<std::string>{"retry on " + copy->name()}));
}

TEST(ImageFill, IsClampedToZeroToOne) {
  Image image;
  for (auto [in, out] : std::vector<std::pair<float, float>>{
           {-0.5f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
    // NaN must come out as 0. Were it stored as it is, the comparison would fail, since NaN equals
    // nothing.
    image.SetFillAmount(in);
    EXPECT_EQ(image.fillAmount(), out) << in;
  }
}

}  // namespace
}  // namespace vexora
