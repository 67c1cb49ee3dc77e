/*
 * Runs Lua statements against a live engine and compares what scripts see of game objects,
 * transforms and time with the native state. Scenes and clock steps are set up in C++, then read
 * and changed from Lua. Script errors are caught by pcall inside the chunk and read back through
 * globals. The last test reads the clock with no engine at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Time.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

class CoreBindings : public test::EngineFixture {
 protected:
  std::string Eval(const std::string& expression) { return scripts.Eval(expression); }
  // The error message of a statement run under pcall.
  std::string ErrorOf(const std::string& statement) {
    scripts.MustRun("ok, why = pcall(function() " + statement + " end)");
    // A statement that raises nothing sets why to nil, so no message from an earlier case can be
    // mistaken for this one. The check is an EXPECT because the ASSERT macros need a void
    // function.
    EXPECT_EQ(scripts.Global("ok"), "false") << statement;
    return scripts.Global("why");
  }
  test::SignedScripts scripts;
};

TEST_F(CoreBindings, ObjectsTransformsAndTheirTree) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* dialog = GameObject::Create("Dialog", canvas->transform());
  GameObject::Create("btnOk", dialog->transform());
  // Deactivating the parent hides btnOk in the hierarchy while its own flag stays set, hence
  // "false true" in hidden.
  dialog->SetActive(false);
  scripts.MustRun(R"lua(
    local canvas = GameObject.Find("Canvas")
    same = canvas == GameObject.Find("Canvas") and canvas.transform.gameObject == canvas
    local ok = canvas.transform:Find("Dialog/btnOk")
    path = ok.name .. " under " .. ok.parent.name .. ", children " .. canvas.transform.childCount
    first = canvas.transform:GetChild(0).name .. " " .. tostring(canvas.transform:GetChild(5))
    hidden = tostring(ok.gameObject.activeInHierarchy) .. " " .. tostring(ok.gameObject.activeSelf)
    ok.parent.gameObject:SetActive(true)
    shown = tostring(ok.gameObject.activeInHierarchy)
    canvas.transform.position = { x = 1, y = 2 }
    ok.localPosition = { x = 0.5, y = 0, z = 0 }
    local p = ok.position
    placed = string.format("%.1f %.1f %.1f", p.x, p.y, p.z)
    local spare = GameObject.Create("Spare", canvas.transform)
    spare.transform:SetParent(nil)
    spare.name = "Loose"
    loose = tostring(spare.transform.parent) .. " " .. GameObject.Find("Loose").name
    missing = tostring(GameObject.Find("Nothing"))
  )lua");
  EXPECT_EQ(scripts.Global("same"), "true");
  EXPECT_EQ(scripts.Global("path"), "btnOk under Dialog, children 1");
  EXPECT_EQ(scripts.Global("first"), "Dialog nil");
  EXPECT_EQ(scripts.Global("hidden"), "false true");
  EXPECT_EQ(scripts.Global("shown"), "true");
  // The omitted z counts as 0 and Dialog stays at its parent's origin, so (1, 2, 0) plus the local
  // (0.5, 0, 0) gives this.
  EXPECT_EQ(scripts.Global("placed"), "1.5 2.0 0.0");
  EXPECT_EQ(scripts.Global("loose"), "nil Loose");
  EXPECT_EQ(scripts.Global("missing"), "nil");
  EXPECT_TRUE(dialog->activeSelf());
}

TEST_F(CoreBindings, TimeReadsTheEnginesClock) {
  // 0.25 and its multiples are exact in binary, so three steps give precisely 0.75 and the text
  // comparison holds.
  Steps(3, 0.25);
  EXPECT_EQ(Eval("Time.frameCount"), "3");
  EXPECT_EQ(Eval("Time.deltaTime"), "0.25");
  EXPECT_EQ(Eval("Time.time"), "0.75");
  scripts.MustRun("Time.timeScale = 0.5");
  EXPECT_EQ(Time::timeScale(), 0.5f);
  // The new scale shows in the step taken after it is set: 0.25 * 0.5 = 0.125.
  Step(0.25);
  EXPECT_EQ(Eval("Time.deltaTime"), "0.125");
}

TEST_F(CoreBindings, RefusesWhatIsNotThere) {
  GameObject::Create("Hero");
  struct Case {
    const char* statement;
    const char* message;
  };
  const Case cases[] = {
      {"Time.deltaTime = 1", "Time.deltaTime is read-only"},
      {"GameObject.Find('Hero').activeSelf = false", "GameObject.activeSelf is read-only"},
      {"GameObject.Find('Hero').speed = 3", "GameObject has no member 'speed'"},
      {"GameObject.Find('Hero').layer = 40", "a layer is 0 to 31"},
      {"GameObject.Find('Hero'):SetActive('yes')", "boolean expected, got string"},
      {"GameObject.Find('Hero').transform.position = 5", "table expected, got number"},
      {"GameObject.Find('Hero').SetActive({}, true)", "GameObject expected, got table"},
  };
  for (const Case& c : cases) {
    std::string why = ErrorOf(c.statement);
    EXPECT_NE(why.find(c.message), std::string::npos) << c.statement << ": " << why;
  }
  // Reading an unknown member gives nil, while assigning to one, as in the speed case above,
  // raises an error.
  EXPECT_EQ(Eval("GameObject.Find('Hero').unknown"), "nil");
}

TEST(CoreBindingsWithoutEngine, SaysThatNoEngineIsRunning) {
  test::SignedScripts scripts;
  scripts.MustRun("ok, why = pcall(function() return Time.deltaTime end)");
  EXPECT_NE(scripts.Global("why").find("no engine is running"), std::string::npos) << scripts.Global("why");
}

}  // namespace
}  // namespace vexora
