/*
 * Runs components written in Lua inside a live engine and checks their fields, lifecycle calls,
 * error reports and routines. A test first loads a script, which registers component types by
 * name; only then can C++ code, a JSON template or Lua itself create objects that use them. Frames
 * advance by Step and Steps, with a fixed time step where the timing matters. Scripts answer
 * through log lines, which are compared in order, or through Lua globals, and anything that goes
 * wrong in them must arrive in the error log while the engine carries on.
 */
#include "vexora/script/ScriptBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptTestSupport.h"
#include "vexora/core/ComponentRegistry.h"
#include "vexora/core/GameObject.h"
#include "vexora/core/Template.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

using Lines = std::vector<std::string>;

class ScriptComponents : public test::EngineFixture {
 protected:
  // Log.Debug in a script is recorded at Info level, so this returns what the scripts wrote.
  Lines Info() const { return log_.Lines(LogLevel::Info); }
  Lines Errors() const { return log_.Lines(LogLevel::Error); }
  // A member of the derived fixture, so the script host is destroyed while the engine in the base
  // class still exists.
  test::SignedScripts scripts;
};

// The defaults also set what a field accepts: speed is a float, count an integer, and target a
// reference to a Transform. Awake prints every field in one line, which freezes the values as they
// are at that moment.
constexpr const char* kGameRoot = R"lua(
local GameRoot = vexora.component("GameRoot", {
  fields = { speed = 1.0, title = "", count = 0, on = false, list = {}, keep = "default",
             target = vexora.Ref("Transform") },
})
function GameRoot:Awake()
  Log.Debug(string.format("Awake %s speed=%s title=%s count=%s %s on=%s list=%d target=%s keep=%s",
    self.name, tostring(self.speed), self.title, tostring(self.count), math.type(self.count), tostring(self.on),
    #self.list, self.target and self.target.name or "nil", self.keep))
end
)lua";

// The target names object 1, component 0: the child Panel, counted after the root, and its
// Transform. "keep" is left out so that its default can be seen to survive.
constexpr const char* kCanvas = R"({"name": "Canvas",
  "components": [{"type": "GameRoot", "fields": {"speed": 2.5, "title": "开始", "count": 3, "on": true,
                  "list": [1, 2, 3], "target": {"object": 1, "component": 0}}}],
  "children": [{"name": "Panel"}]})";

TEST_F(ScriptComponents, ATemplateFillsScriptFieldsBeforeAwake) {
  scripts.MustRun(kGameRoot);
  GameObject* canvas = Template::Parse(kCanvas)->Instantiate();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(Info(), Lines{"Awake Canvas(Clone) speed=2.5 title=开始 count=3 integer on=true list=3 target=Panel keep=default"});
  auto* root = canvas->GetComponent<ScriptBehaviour>();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->scriptType(), "GameRoot");
  // Script components share one C++ class, so the registry has to answer with the script's type
  // name and not with that of the class.
  EXPECT_EQ(ComponentRegistry::NameOf(*root), "GameRoot");
  EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

// A refused value costs one error and leaves the default, and Awake still runs.
TEST_F(ScriptComponents, AFieldOfTheWrongShapeIsReportedAndKeepsItsDefault) {
  scripts.MustRun(kGameRoot);
  struct Case {
    const char* fields;
    // Null marks a value that must be accepted without an error.
    const char* problem;
    const char* awake;
  };
  // 4.0 has no fraction and becomes the integer 4, while 1.5 is refused. The blank in "title= " is
  // the one that follows the title in the Awake format, so it proves the title to be empty.
  const Case cases[] = {
      {R"({"count": 1.5})", "expected a whole number", "count=0 integer"},
      {R"({"count": 4.0})", nullptr, "count=4 integer"},
      {R"({"speed": "fast"})", "expected a number", "speed=1.0"},
      {R"({"on": 1})", "expected true or false", "on=false"},
      {R"({"title": 7})", "expected a text", "title= "},
      {R"({"list": 7})", "expected an array or an object", "list=0"},
      {R"({"target": {"object": 0}})", "expected a reference to Transform", "target=nil"},
  };
  for (const Case& c : cases) {
    // Both logs are expected to hold at most one line per case.
    log_.Clear();
    std::string json = std::string(R"({"name": "Root", "components": [{"type": "GameRoot", "fields": )") + c.fields +
                       "}]}";
    Template::Parse(json)->Instantiate();
    if (c.problem) {
      ASSERT_EQ(Errors().size(), 1u) << c.fields;
      EXPECT_NE(Errors()[0].find(c.problem), std::string::npos) << Errors()[0];
      EXPECT_EQ(Errors()[0].rfind("Template: field '", 0), 0u) << Errors()[0];
    } else {
      EXPECT_TRUE(Errors().empty()) << c.fields;
    }
    ASSERT_EQ(Info().size(), 1u);
    EXPECT_NE(Info()[0].find(c.awake), std::string::npos) << c.fields << " gave " << Info()[0];
  }
}

// Awake adds the object's name to the list. If the two instances shared the default table, each
// would show both names after "rope".
TEST_F(ScriptComponents, EachInstanceHasItsOwnCopyOfTableDefaults) {
  scripts.MustRun(R"lua(
    local Bag = vexora.component("Bag", { fields = { items = { "rope" } } })
    function Bag:Awake() table.insert(self.items, self.name) end
  )lua");
  auto* a = dynamic_cast<ScriptBehaviour*>(GameObject::Create("a")->AddComponent("Bag"));
  auto* b = dynamic_cast<ScriptBehaviour*>(GameObject::Create("b")->AddComponent("Bag"));
  ASSERT_TRUE(a && b);
  scripts.MustRun(R"lua(
    local a = GameObject.Find("a"):GetComponent("Bag")
    local b = GameObject.Find("b"):GetComponent("Bag")
    bags = table.concat(a.items, ",") .. " | " .. table.concat(b.items, ",")
  )lua");
  EXPECT_EQ(scripts.Global("bags"), "rope,a | rope,b");
}

// The clone must take the values of the live object, title "changed" and count 9, and not those of
// the template it came from.
TEST_F(ScriptComponents, CloningALiveObjectCopiesScriptFields) {
  scripts.MustRun(kGameRoot);
  GameObject* canvas = Template::Parse(kCanvas)->Instantiate();
  scripts.MustRun(R"lua(
    local root = GameObject.Find("Canvas(Clone)"):GetComponent("GameRoot")
    root.title = "changed"
    root.count = 9
  )lua");
  // Drops the Awake line of the first instance, so the one line left belongs to the copy.
  log_.Clear();
  GameObject* copy = Instantiate(*canvas);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(Info().size(), 1u);
  EXPECT_EQ(Info()[0],
            "Awake Canvas(Clone)(Clone) speed=2.5 title=changed count=9 integer on=true list=3 target=Panel keep=default");
}

TEST_F(ScriptComponents, OnlyMomentsTheTypeDefinesAreAskedForAfterTheFirstFrame) {
  // The definition counts how often the host looks up what it lacks.
  scripts.MustRun(R"lua(
    asked = {}
    local Ticker = vexora.component("Ticker", {})
    setmetatable(Ticker, { __index = function(_, name) asked[name] = (asked[name] or 0) + 1 end })
    ticks = 0
    function Ticker:Update() ticks = ticks + 1 end
    function count(name) return asked[name] or 0 end
  )lua");
  GameObject::Create("ticker")->AddComponent("Ticker");
  Steps(10, 0.05);  // 0.5 s: fixed steps run too
  scripts.MustRun("report = string.format('%d %d %d %d', ticks, count('Update'), count('LateUpdate'), count('FixedUpdate'))");
  // Ten frames ran Update ten times without a miss. LateUpdate and FixedUpdate were each looked up
  // once and not again, so the host remembers that they are absent.
  EXPECT_EQ(scripts.Global("report"), "10 0 1 1");
}

// Each method only logs its own name, so the log is the order of calls.
TEST_F(ScriptComponents, MomentsRunInTheEnginesOrder) {
  scripts.MustRun(R"lua(
    local Seen = vexora.component("Seen", {})
    for _, m in ipairs({"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy"}) do
      Seen[m] = function(self) Log.Debug(m) end
    end
    function Seen:OnApplicationFocus(focused) Log.Debug("focus " .. tostring(focused)) end
  )lua");
  GameObject* go = GameObject::Create("seen");
  go->AddComponent("Seen");
  Step();
  engine().SetFocus(false);
  go->SetActive(false);
  Object::Destroy(go);
  // Gives the engine a frame in which to carry out the destruction. The object is already inactive
  // by then, so neither Update nor a second OnDisable is expected.
  Step();
  EXPECT_EQ(Info(), (Lines{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "focus false", "OnDisable",
                           "OnDestroy"}));
}

// Faulty fails in every frame and is created before Steady, whose lines for frames 1 and 2 show
// that the rest of the frame still runs.
TEST_F(ScriptComponents, AScriptErrorIsLoggedWithItsTracebackAndTheFrameGoesOn) {
  scripts.MustRun(R"lua(
    local Faulty = vexora.component("Faulty", {})
    local function explode(n) error("boom " .. n) end
    function Faulty:Update() explode(Time.frameCount) end
    local Steady = vexora.component("Steady", {})
    function Steady:Update() Log.Debug("steady " .. Time.frameCount) end
  )lua");
  GameObject::Create("faulty")->AddComponent("Faulty");
  GameObject::Create("steady")->AddComponent("Steady");
  Step();
  Step();
  EXPECT_EQ(Info(), (Lines{"steady 1", "steady 2"}));
  ASSERT_EQ(Errors().size(), 2u);  // still called after failing
  EXPECT_EQ(Errors()[0].rfind("Faulty.Update: HotUpdate:3: boom 1\nstack traceback:", 0), 0u) << Errors()[0];
  EXPECT_NE(Errors()[0].find("in upvalue 'explode'"), std::string::npos) << Errors()[0];
  EXPECT_NE(Errors()[1].find("boom 2"), std::string::npos);
}

TEST_F(ScriptComponents, ScriptsAddFindAndSwitchComponents) {
  // A type that does not exist gives the script nil and one logged error, not a Lua error, so the
  // chunk runs on to its end. Setting "enabled" acts on the component and is not stored in the
  // instance, which is why "listed" shows "open" alone.
  scripts.MustRun(R"lua(
    local Door = vexora.component("Door", { fields = { open = false }, messages = { "Knock" } })
    function Door:OnDisable() Log.Debug("door disabled") end
    function Door:Knock(who) Log.Debug("knock by " .. who .. ", open=" .. tostring(self.open)) end
    local go = GameObject.Create("door")
    local door = go:AddComponent("Door")
    same = door == go:GetComponent("Door") and door == door:GetComponent("Door")
    door.open = true
    door.enabled = false
    enabled = tostring(door.enabled)
    transform = tostring(door.gameObject:GetComponent("Transform") == door.transform)
    missing = tostring(go:AddComponent("NoSuchType"))
    local keys = {}
    for k in pairs(door) do keys[#keys + 1] = tostring(k) end
    listed = table.concat(keys, ",")
  )lua");
  EXPECT_EQ(scripts.Global("listed"), "open");  // the instance holds its fields only
  EXPECT_EQ(scripts.Global("same"), "true");
  EXPECT_EQ(scripts.Global("enabled"), "false");
  EXPECT_EQ(scripts.Global("transform"), "true");
  EXPECT_EQ(scripts.Global("missing"), "nil");
  EXPECT_EQ(Errors(), Lines{"AddComponent: no component type named 'NoSuchType'"});
  // Knock is listed under messages in the definition. The door receives it although it is
  // disabled, and the result 1 counts that one receiver.
  EXPECT_EQ(GameObject::Find("door")->SendMessage("Knock", "guard"), 1);
  EXPECT_EQ(Info(), (Lines{"door disabled", "knock by guard, open=true"}));
}

// A bare yield resumes in the next frame, WaitForSeconds runs on game time, and WaitUntil asks its
// function again until it is true. The extra argument "walk" reaches the routine as its label.
TEST_F(ScriptComponents, RoutinesWaitForFramesTimeAndConditions) {
  scripts.MustRun(R"lua(
    gate = false
    local Walker = vexora.component("Walker", {})
    function Walker:Start()
      self:StartCoroutine(function(label)
        Log.Debug(label .. " begins " .. Time.frameCount)
        coroutine.yield()
        Log.Debug("next frame " .. Time.frameCount)
        coroutine.yield(vexora.WaitForSeconds(1))
        Log.Debug(string.format("a second later %.2f", Time.time))
        coroutine.yield(vexora.WaitUntil(function() return gate end))
        Log.Debug("gate open " .. Time.frameCount)
        error("tired")
      end, "walk")
    end
  )lua");
  GameObject::Create("walker")->AddComponent("Walker");
  Steps(2, 0.1);    // frames 1, 2
  Steps(10, 0.1);   // the wait began at t = 0.2: over at frame 12
  EXPECT_EQ(Info(), (Lines{"walk begins 1", "next frame 2", "a second later 1.20"}));
  // Set between two frames, so the routine finds the gate open in frame 13.
  scripts.MustRun("gate = true");
  Step(0.1);
  EXPECT_EQ(Info().back(), "gate open 13");
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("Walker routine: HotUpdate:13: tired\nstack traceback:", 0), 0u) << Errors()[0];
  // More frames show that a routine which failed is not resumed: the error count stays at 1.
  Steps(3);
  EXPECT_EQ(Errors().size(), 1u);  // it ended
}

// StartCoroutine returns a handle, which the script keeps so that it can stop one of its two
// routines. Deactivating the object stops the other.
TEST_F(ScriptComponents, RoutinesStopOnRequestAndWithTheirObject) {
  scripts.MustRun(R"lua(
    local Pulse = vexora.component("Pulse", {})
    function Pulse:Start()
      local function beat(name) while true do Log.Debug(name) coroutine.yield() end end
      self.a = self:StartCoroutine(beat, "a")
      self.b = self:StartCoroutine(beat, "b")
    end
    function Pulse:Update() if Time.frameCount == 2 then self:StopCoroutine(self.a) end end
  )lua");
  GameObject* go = GameObject::Create("pulse");
  go->AddComponent("Pulse");
  // Frame 1 logs "a" and "b", frames 2 and 3 only "b". The two frames after the object is switched
  // off add nothing.
  Steps(3);
  go->SetActive(false);
  Steps(2);
  // Frame 2's Update stops "a" before the routines run.
  EXPECT_EQ(Info(), (Lines{"a", "b", "b", "b"}));
}

TEST_F(ScriptComponents, WorkingOnADestroyedObjectIsAScriptErrorNotACrash) {
  // "kept" is a global, so Lua still holds the object in frame 2, after its destruction was asked
  // for in frame 1. The binding has to notice that before it touches the native object.
  scripts.MustRun(R"lua(
    local Keeper = vexora.component("Keeper", {})
    function Keeper:Update()
      if Time.frameCount == 1 then kept = GameObject.Find("victim") GameObject.Destroy(kept) end
      if Time.frameCount == 2 then kept:SetActive(true) end
    end
  )lua");
  GameObject::Create("victim");
  GameObject::Create("keeper")->AddComponent("Keeper");
  Steps(2);
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("Keeper.Update: HotUpdate:5: calling 'SetActive' on bad self (the GameObject has been destroyed)"),
            std::string::npos)
      << Errors()[0];
}

}  // namespace
}  // namespace vexora
