/*
 * Checks the life of objects and components: creation, activation, lookup, messages, replacement
 * and destruction. Destroy queues work that Step carries out at the end of the frame, while
 * DestroyImmediate and SetActive act before they return. Raw pointers dangle once their object is
 * gone, so the tests hold a Ref wherever they look at something afterwards. Recorders write their
 * moments to the fixture's journal j, which is cleared after set-up so that a comparison covers
 * one action. Refused operations are checked through the fixture's log.
 */
#include "vexora/core/GameObject.h"

#include <gtest/gtest.h>

#include "vexora/core/ComponentFields.h"
#include "vexora/core/Log.h"
#include "vexora/core/Ref.h"
#include "vexora/core/SceneManager.h"
#include "vexora_test/EngineFixture.h"
#include "vexora_test/Recorder.h"

namespace vexora {
namespace {

using test::Journal;
using test::MakeRecorder;

class GameObjectTest : public test::EngineFixture {};

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadAbsent) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  Ref<GameObject> parent_ref(parent), child_ref(child);
  Ref<Transform> child_transform(child->transform());

  Object::Destroy(parent);
  EXPECT_TRUE(parent_ref);  // still there until the frame ends
  Step();
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);  // children go with their parent
  EXPECT_FALSE(child_transform);
  EXPECT_EQ(parent_ref, nullptr);
  EXPECT_TRUE(SceneManager::GetActiveScene().GetRootGameObjects().empty());
  Object::Destroy(parent_ref);  // destroying an absent object does nothing
  // Another frame end passes, so that anything queued by the call above would be carried out
  // within the test.
  Step();
}

TEST_F(GameObjectTest, DestroyImmediateTakesEffectAtOnce) {
  auto* r = MakeRecorder(j, "a");
  Ref<test::Recorder> ref(r);
  j.clear();
  Object::DestroyImmediate(r->gameObject());
  // r is dangling from here on; the Ref is what can still be asked. Both moments were recorded
  // before the call returned.
  EXPECT_FALSE(ref);
  EXPECT_EQ(j, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(GameObjectTest, DestroyingAComponentKeepsItsObject) {
  auto* r = MakeRecorder(j, "a");
  // Fetched while r is alive, since r cannot be used to reach its object after the step.
  GameObject* go = r->gameObject();
  Ref<test::Recorder> ref(r);
  Object::Destroy(r);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(go->GetComponent<test::Recorder>(), nullptr);
  // The one component left is the transform.
  EXPECT_EQ(go->componentCount(), 1);

  Object::Destroy(go->transform());  // refused: the object would lose its placement
  Step();
  EXPECT_NE(go->transform(), nullptr);
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 1u);
}

TEST_F(GameObjectTest, ActiveFlagsPropagateAndDriveEnableMoments) {
  auto* parent = MakeRecorder(j, "p");
  auto* child = MakeRecorder(j, "c", parent->transform());
  j.clear();

  parent->gameObject()->SetActive(false);
  // Switching off the parent disables both recorders, parent first. The child keeps its own flag,
  // so activeSelf stays true while activeInHierarchy turns false.
  EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable"}));
  EXPECT_TRUE(child->gameObject()->activeSelf());
  EXPECT_FALSE(child->gameObject()->activeInHierarchy());
  EXPECT_FALSE(child->isActiveAndEnabled());
  j.clear();

  child->SetEnabled(false);  // no moment while the object is inactive
  parent->gameObject()->SetActive(true);
  // The child's own enabled flag was cleared in the meantime, so activating the parent again
  // brings back p alone.
  EXPECT_EQ(j, (Journal{"p.OnEnable"}));
  j.clear();
  child->SetEnabled(true);
  EXPECT_EQ(j, (Journal{"c.OnEnable"}));
}

TEST_F(GameObjectTest, ActiveInHierarchyFollowsEveryParentThroughMovesAndToggles) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  GameObject* other = GameObject::Create("other");
  // Gives one digit per object in the order a, b, c, other. "1001" therefore means that b and c
  // are inactive.
  auto state = [&] {
    std::string out;
    for (GameObject* g : {a, b, c, other}) out += g->activeInHierarchy() ? '1' : '0';
    return out;
  };
  EXPECT_EQ(state(), "1111");
  b->SetActive(false);
  EXPECT_EQ(state(), "1001");
  a->SetActive(false);
  b->SetActive(true);  // still under an inactive parent
  EXPECT_EQ(state(), "0001");
  // c was inactive only because of its parents. Its own flag is still on, so moving it under an
  // active object activates it at once.
  c->transform()->SetParent(other->transform());
  EXPECT_EQ(state(), "0011");
  other->SetActive(false);
  EXPECT_EQ(state(), "0000");
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(state(), "0010");
  // b had its own flag switched back on while a was off, so activating a brings both back. c is a
  // root by now and other stays off: "1110".
  a->SetActive(true);
  EXPECT_EQ(state(), "1110");
  GameObject* d = GameObject::Create("d", other->transform());  // made under an inactive parent
  EXPECT_FALSE(d->activeInHierarchy());
  EXPECT_TRUE(d->activeSelf());
}

// Starts a routine on its own object while being destroyed.
class Restarter : public Behaviour {
 public:
  // Points at a counter in the test, which has to outlive the frames stepped after the
  // destruction.
  int* resumed = nullptr;
  void OnDestroy() override {
    // The counter is passed as a parameter because a coroutine keeps its parameters in its own
    // frame. A capture would live in the temporary lambda, which is gone before the first resume.
    StartCoroutine([](int* count) -> Routine {
      for (;;) {
        co_await NextFrame{};
        // Comes after the first await, so the count shows resumes, not the mere start of the
        // routine.
        ++*count;
      }
    }(resumed));
  }
};

TEST_F(GameObjectTest, ARoutineStartedWhileItsObjectIsDestroyedNeverRuns) {
  int resumed = 0;
  GameObject* go = GameObject::Create("r");
  go->AddComponent<Restarter>()->resumed = &resumed;
  Object::Destroy(go);
  // Several frames pass, so a routine that survived the destruction would have been resumed and
  // counted.
  Steps(3);
  EXPECT_EQ(resumed, 0);
}

TEST_F(GameObjectTest, ObjectsDestroyedTogetherEachGetOneOnDestroyAndTheRestKeepTheirOrder) {
  GameObject* parent = GameObject::Create("parent");
  std::vector<test::Recorder*> kids;
  for (const char* name : {"k0", "k1", "k2", "k3", "k4"}) kids.push_back(MakeRecorder(j, name, parent->transform()));
  auto* root_a = MakeRecorder(j, "ra");
  auto* root_b = MakeRecorder(j, "rb");
  auto* root_c = MakeRecorder(j, "rc");
  auto* grandchild = MakeRecorder(j, "g", kids[3]->transform());
  j.clear();
  // A child queued before its parent, a grandchild under a destroyed child,
  // two of three roots.
  Object::Destroy(grandchild->gameObject());
  Object::Destroy(kids[1]->gameObject());
  Object::Destroy(kids[3]->gameObject());
  Object::Destroy(root_a->gameObject());
  Object::Destroy(root_c->gameObject());
  Object::Destroy(kids[1]->gameObject());  // twice
  Step();
  std::vector<std::string> destroyed;
  for (const auto& line : j)
    if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"g.OnDestroy", "k1.OnDestroy", "k3.OnDestroy", "ra.OnDestroy",
                                                 "rc.OnDestroy"}));
  std::vector<std::string> children;
  // k1 and k3 are dangling in kids by now, so the survivors are read from the parent's own child
  // list.
  for (Transform* t : parent->transform()->children()) children.push_back(t->gameObject()->name());
  EXPECT_EQ(children, (std::vector<std::string>{"k0", "k2", "k4"}));
  // The roots were parent, ra, rb and rc. With ra gone, rb moves from index 2 to 1.
  EXPECT_EQ(root_b->transform()->GetSiblingIndex(), 1);  // after "parent"
  EXPECT_EQ(parent->transform()->GetSiblingIndex(), 0);
}

TEST_F(GameObjectTest, AwakeWaitsUntilTheObjectIsFirstActive) {
  GameObject* go = GameObject::Create("late");
  go->SetActive(false);
  // Added by hand to an object that is already inactive, so Awake is held back. That leaves time
  // to set the journal and label before the first moment is recorded.
  auto* r = go->AddComponent<test::Recorder>();
  r->journal = &j;
  r->label = "late";
  Step();
  EXPECT_TRUE(j.empty());
  go->SetActive(true);
  // Awake and OnEnable run inside SetActive; Start waits for the next step.
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
  j.clear();
  Step();
  EXPECT_EQ(j, (Journal{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(GameObjectTest, StartRunsOnceEvenWhenReEnabled) {
  auto* r = MakeRecorder(j, "a");
  Step();
  // Switched off and on again after Start has run, which must not make the component count as new.
  r->SetEnabled(false);
  r->SetEnabled(true);
  j.clear();
  Step();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Update"), 1);
}

TEST_F(GameObjectTest, FindsObjectsByNamePathAndTag) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* dialog = GameObject::Create("Dialog", canvas->transform());
  GameObject* ok = GameObject::Create("btnOk", dialog->transform());
  ok->SetTag("Player");

  // A name without a slash matches at any depth. A name with one is a path from a root, and the
  // leading slash may be left out.
  EXPECT_EQ(GameObject::Find("btnOk"), ok);
  EXPECT_EQ(GameObject::Find("Canvas/Dialog/btnOk"), ok);
  EXPECT_EQ(GameObject::Find("/Canvas/Dialog"), dialog);
  EXPECT_EQ(GameObject::Find("Dialog/btnOk"), nullptr);  // a path starts at a root
  EXPECT_EQ(GameObject::FindWithTag("Player"), ok);

  // ok keeps its own flag but is inactive through its parent, and that is enough to hide it from
  // both global searches.
  dialog->SetActive(false);  // only active objects are found
  EXPECT_EQ(GameObject::Find("btnOk"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), nullptr);
  EXPECT_EQ(canvas->transform()->Find("Dialog/btnOk"), ok->transform());  // but Transform::Find sees them
}

TEST_F(GameObjectTest, UndefinedTagsAreRefused) {
  GameObject* go = GameObject::Create("x");
  go->SetTag("NoSuchTag");
  // A refused tag leaves the old value in place and reports an error.
  EXPECT_EQ(go->tag(), "Untagged");
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "Tag: NoSuchTag is not defined."));
}

TEST_F(GameObjectTest, ComponentLookupsWalkTheTree) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", a->transform());
  auto* ra = a->AddComponent<test::Recorder>();
  auto* rb = b->AddComponent<test::Recorder>();
  // The search goes down from the root and meets a before b, so ra is returned.
  EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), ra);
  // The upward search begins at the object itself, so b finds its own recorder rather than the one
  // on a.
  EXPECT_EQ(b->GetComponentInParent<test::Recorder>(), rb);
  EXPECT_EQ(root->GetComponentsInChildren<test::Recorder>().size(), 2u);
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<test::Recorder>(), nullptr);
  // Passing true includes inactive objects, which the default search skips.
  EXPECT_EQ(root->GetComponentsInChildren<test::Recorder>(true).size(), 2u);
  EXPECT_EQ(rb->GetComponent<Transform>(), b->transform());
}

class CustomTransform : public Transform {
 public:
  // Counts calls of the hook, so a test can tell a real move from the swap that put this transform
  // in place.
  int parent_changes = 0;

 protected:
  void OnParentChanged() override { ++parent_changes; }
};

TEST_F(GameObjectTest, ATransformSubclassReplacesTheTransformInPlace) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* go = GameObject::Create("ui", parent->transform());
  GameObject* child = GameObject::Create("child", go->transform());
  go->transform()->SetLocalPosition({1, 2, 3});
  // The old transform is destroyed by the swap below, so it is watched through a Ref.
  Ref<Transform> old(go->transform());

  auto* custom = go->AddComponent<CustomTransform>();
  EXPECT_FALSE(old);
  EXPECT_EQ(go->transform(), custom);
  // The new transform takes over the parent, the place among the siblings, the children and the
  // local position.
  EXPECT_EQ(custom->parent(), parent->transform());
  EXPECT_EQ(parent->transform()->GetChild(0), custom);
  EXPECT_EQ(child->transform()->parent(), custom);
  EXPECT_EQ(custom->localPosition(), Vector3(1, 2, 3));
  custom->SetParent(nullptr);
  // Only the SetParent call counts; taking over the old transform's parent did not trigger the
  // hook.
  EXPECT_EQ(custom->parent_changes, 1);
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

class Listener : public Behaviour {
 public:
  std::vector<std::string> heard;
  void OnLoginSuc(const std::string& arg) { heard.push_back("login:" + arg); }
  // Deliberately left out of the registration below, so a message with this name must find no
  // receiver.
  void Secret(const std::string& arg) { heard.push_back("secret:" + arg); }
};

class SendMessageTest : public test::EngineFixture {
 protected:
  // Registration goes into a static registry, so it is done once for the suite, before the first
  // test sends a message.
  static void SetUpTestSuite() {
    ComponentRegistry::Register<Listener>("Listener").Message("OnLoginSuc", &Listener::OnLoginSuc);
  }
};

TEST_F(SendMessageTest, OnlyDeclaredMessagesReachAComponent) {
  GameObject* go = GameObject::Create("AndroidDelegate");
  auto* l = go->AddComponent<Listener>();
  // The result is the number of receivers. An undeclared name gives 0 and an error, although
  // Listener has a method of that name.
  EXPECT_EQ(go->SendMessage("OnLoginSuc", "{\"uid\":1}"), 1);
  EXPECT_EQ(go->SendMessage("Secret", "x"), 0);
  EXPECT_EQ(l->heard, (std::vector<std::string>{"login:{\"uid\":1}"}));
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "SendMessage Secret has no receiver on 'AndroidDelegate'"));
}

}  // namespace
}  // namespace vexora

namespace vexora {
namespace {

class ObjectTextTest : public test::EngineFixture {};

TEST_F(ObjectTextTest, ObjectsAndRefsLogByNameAndType) {
  GameObject* go = GameObject::Create("Canvas");
  Ref<test::Recorder> recorder(go->AddComponent<test::Recorder>());
  Ref<GameObject> ref(go);
  // A component is logged with its object's name and its own type, hence "Canvas (Recorder)". A
  // Ref prints like its target, or "Null" once that is gone.
  Log::Debug(go, recorder, ref);
  Object::DestroyImmediate(go);
  Log::Debug(ref);
  EXPECT_EQ(log_.Lines(), (std::vector<std::string>{"Canvas (GameObject)", "Canvas (Recorder)", "Canvas (GameObject)",
                                                     "Null"}));
}

}  // namespace
}  // namespace vexora
