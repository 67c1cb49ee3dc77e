/*
 * Turns object trees into templates and back, and checks what survives: hierarchy, flags,
 * placement, component fields and references between objects. A template comes from a live object
 * or from JSON text, and Instantiate builds a copy from it. Faults in the structure make Parse
 * throw a TemplateError, while a bad field or an unknown component type is logged during
 * Instantiate and the rest of the object is still built. The component used throughout is
 * registered once for the suite, and the JSON texts refer to it by its registered names.
 */
#include "vexora/core/Template.h"

#include <gtest/gtest.h>

#include "vexora/core/Behaviour.h"
#include "vexora/core/ComponentFields.h"
#include "vexora/core/GameObject.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

enum class Mode { Slow = 0, Fast = 1 };

// Has a field for each kind of value the tests send through a template, plus two members in which
// Awake notes what it found, so a test can tell whether the fields were filled before Awake ran.
class Spinner : public Behaviour {
 public:
  float speed = 1;
  int laps = 0;
  bool clockwise = false;
  std::string label;
  Mode mode = Mode::Slow;
  Vector3 axis{0, 1, 0};
  Color tint = Color::white;
  std::vector<int> steps;
  Ref<Transform> target;
  Ref<Spinner> partner;
  Ref<GameObject> outside;
  // Starts at -1, which differs from the default speed of 1, so an Awake that did not run can be
  // told from one that ran too early. Neither of the two noted members is registered, so a
  // template does not carry them.
  float speed_seen_in_awake = -1;
  Ref<Transform> target_seen_in_awake;

  void Awake() override {
    speed_seen_in_awake = speed;
    target_seen_in_awake = target;
  }
};

class TemplateTest : public test::EngineFixture {
 protected:
  static void SetUpTestSuite() {
    // The strings are the keys under "fields" in the JSON texts below and appear in the expected
    // error messages, so renaming one breaks those tests.
    ComponentRegistry::Register<Spinner>("Spinner")
        .Field("speed", &Spinner::speed)
        .Field("laps", &Spinner::laps)
        .Field("clockwise", &Spinner::clockwise)
        .Field("label", &Spinner::label)
        .Field("mode", &Spinner::mode)
        .Field("axis", &Spinner::axis)
        .Field("tint", &Spinner::tint)
        .Field("steps", &Spinner::steps)
        .Field("target", &Spinner::target)
        .Field("partner", &Spinner::partner)
        .Field("outside", &Spinner::outside);
  }
};

TEST_F(TemplateTest, ARoundTripKeepsNamesOrderFlagsTransformsAndFields) {
  GameObject* root = GameObject::Create("Canvas");
  root->SetLayer(5);
  root->transform()->SetLocalPosition({1, 2, 3});
  root->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
  root->transform()->SetLocalScale({2, 2, 1});
  GameObject* dialog = GameObject::Create("Dialog", root->transform());
  dialog->SetActive(false);
  dialog->SetTag("Player");
  GameObject* ok = GameObject::Create("btnOk", dialog->transform());
  GameObject::Create("btnCancel", dialog->transform());
  GameObject* world = GameObject::Create("world");

  auto* s = root->AddComponent<Spinner>();
  s->speed = 2.5f;
  s->laps = -3;
  s->clockwise = true;
  s->label = "确定";
  s->mode = Mode::Fast;
  s->axis = {0, 0, 1};
  s->tint = Color(1, 0.5f, 0, 1);
  s->steps = {3, 1, 2};
  // The target and the partner lie inside the copied tree and the object in outside does not. The
  // two kinds of reference are treated differently below.
  s->target = ok->transform();
  s->outside = world;
  auto* partner = ok->AddComponent<Spinner>();
  s->partner = partner;
  partner->SetEnabled(false);

  auto tmpl = Template::FromObject(*root);
  // The detour through text drops everything that exists only in this process, so the copy is
  // built from what the JSON holds alone.
  auto reparsed = Template::Parse(tmpl->ToJson());
  GameObject* copy = reparsed->Instantiate();

  EXPECT_EQ(copy->name(), "Canvas(Clone)");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(copy->transform()->localRotation(), Quaternion::Euler(0, 0, 30));
  EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 1));
  Transform* d = copy->transform()->Find("Dialog");
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->gameObject()->activeSelf());
  EXPECT_EQ(d->gameObject()->tag(), "Player");
  ASSERT_EQ(d->childCount(), 2);
  EXPECT_EQ(d->GetChild(0)->gameObject()->name(), "btnOk");
  // The order of the children is checked through their indices, since Find by name would not
  // notice a swap.
  EXPECT_EQ(d->GetChild(1)->gameObject()->name(), "btnCancel");

  auto* cs = copy->GetComponent<Spinner>();
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->speed, 2.5f);
  EXPECT_EQ(cs->laps, -3);
  EXPECT_TRUE(cs->clockwise);
  EXPECT_EQ(cs->label, "确定");
  EXPECT_EQ(cs->mode, Mode::Fast);
  EXPECT_EQ(cs->axis, Vector3(0, 0, 1));
  EXPECT_EQ(cs->tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(cs->steps, (std::vector<int>{3, 1, 2}));
  // References inside the tree point into the copy.
  EXPECT_EQ(cs->target.get(), d->GetChild(0));
  auto* cpartner = d->GetChild(0)->gameObject()->GetComponent<Spinner>();
  EXPECT_EQ(cs->partner.get(), cpartner);
  EXPECT_FALSE(cpartner->enabled());
  // Text has no in-process identity: an outside reference reads absent.
  EXPECT_FALSE(cs->outside);
  // Awake ran after every field was filled.
  EXPECT_EQ(cs->speed_seen_in_awake, 2.5f);
  EXPECT_EQ(cs->target_seen_in_awake.get(), d->GetChild(0));

  // Cloning a live object keeps references to objects outside it.
  GameObject* clone = Instantiate(*root);
  EXPECT_EQ(clone->GetComponent<Spinner>()->outside.get(), world);
  EXPECT_EQ(clone->GetComponent<Spinner>()->target->gameObject()->name(), "btnOk");
  // The clone refers to its own btnOk, not to the one in the original tree.
  EXPECT_NE(clone->GetComponent<Spinner>()->target.get(), ok->transform());
}

TEST_F(TemplateTest, InstantiateUnderAParentWithOrWithoutWorldPlacement) {
  Transform* parent = GameObject::Create("parent")->transform();
  parent->SetLocalPosition({10, 0, 0});
  auto tmpl = Template::Parse(R"({"name":"item","transform":{"position":[1,0,0]}})");
  // With false the position in the template is taken as local, so 1 under a parent at 10 lands at
  // 11. With true it is taken as the world position and stays at 1.
  GameObject* local = tmpl->Instantiate(parent, false);
  GameObject* world = tmpl->Instantiate(parent, true);
  EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));
  EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));
  // The second instance sits at index 1, so new children are appended.
  EXPECT_EQ(parent->GetChild(1), world->transform());

  GameObject* original = GameObject::Create("orig");
  original->transform()->SetPosition({0, 5, 0});
  // A live object follows the same rule: its world position (0, 5, 0) is kept with true, and is
  // used as the local position with false, giving x = 10.
  EXPECT_EQ(Instantiate(*original, parent, true)->transform()->position(), Vector3(0, 5, 0));
  EXPECT_EQ(Instantiate(*original, parent, false)->transform()->position(), Vector3(10, 5, 0));
}

TEST_F(TemplateTest, BadTemplatesAreRefusedWithAReason) {
  // The layer 4294967301 is 2^32 + 5, so cutting it to 32 bits would give the valid layer 5. A
  // layer written as 5.0 is refused as well, although it is a whole number. 1e400 does not fit a
  // double, so the parser itself rejects the text.
  struct Case {
    const char* json;
    const char* reason;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "must be a JSON object"},
      {R"({"active":true})", "\"name\" must be a text"},
      {R"({"name":"a","layer":40})", "\"layer\" must be an integer from 0 to 31"},
      {R"({"name":"a","children":[{"name":1}]})", "\"name\" must be a text"},
      {R"({"name":"a","components":[{"fields":{}}]})", "needs a \"type\""},
      // Numbers beyond what the fields can hold are refused, not narrowed.
      {R"({"name":"a","layer":4294967301})", "\"layer\" must be an integer from 0 to 31"},
      {R"({"name":"a","layer":-1})", "\"layer\" must be an integer from 0 to 31"},
      {R"({"name":"a","layer":5.0})", "\"layer\" must be an integer from 0 to 31"},
      {R"({"name":"a","children":[{"name":"b","layer":18446744073709551615}]})", "template/a/b: \"layer\""},
      {R"({"name":"a","components":[{"type":"Spinner","fields":{"speed":1e400}}]})", "not valid JSON"},
  };
  for (const Case& c : cases) {
    try {
      Template::Parse(c.json);
      // Reached only if Parse accepts the text, which is the failure here.
      ADD_FAILURE() << c.json;
    } catch (const TemplateError& e) {
      // Only a part of the message is compared, enough to show the reason or, for the nested
      // child, the path to the object at fault.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST_F(TemplateTest, ATemplateNestedTooDeeplyIsRefusedBeforeItIsBuilt) {
  std::string deep;
  // Each round opens an object and an array and closes neither, so the text is also unfinished.
  // The depth is still the reported reason, which shows that the limit applies while the text is
  // read and not after a complete parse.
  for (int i = 0; i < 20'000; ++i) deep += R"({"name":"n","children":[)";
  try {
    Template::Parse(deep);
    ADD_FAILURE() << "accepted";
  } catch (const TemplateError& e) {
    EXPECT_NE(std::string(e.what()).find("nesting deeper than 256 levels"), std::string::npos) << e.what();
  }
}

TEST_F(TemplateTest, OutOfRangeReferencesAndIntegersAreFieldErrors) {
  // These texts are valid JSON and parse without error; the faults appear only when the fields are
  // filled. 4294967297 is 2^32 + 1 and would become component 1 if cut to 32 bits, and 4294967301
  // would likewise become 5 laps. A reference index written as a floating number is refused as not
  // being a reference, whereas an integer that is too large is out of range.
  struct Case {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"({"partner":{"object":0,"component":1e10}})", "field 'partner' of Spinner on 'a(Clone)': expected a reference"},
      {R"({"partner":{"object":0,"component":4294967297}})", "field 'partner' of Spinner on 'a(Clone)': reference out of range"},
      {R"({"target":{"object":18446744073709551615}})", "field 'target' of Spinner on 'a(Clone)': reference out of range"},
      {R"({"outside":{"external":1e30}})", "field 'outside' of Spinner on 'a(Clone)': expected a reference"},
      {R"({"laps":1e10})", "field 'laps' of Spinner on 'a(Clone)': expected an integer from -2147483648 to 2147483647"},
      {R"({"laps":4294967301})", "field 'laps' of Spinner on 'a(Clone)': expected an integer from -2147483648 to 2147483647"},
      {R"({"steps":[1,-3000000000]})", "field 'steps' of Spinner on 'a(Clone)': expected an integer from -2147483648 to 2147483647"},
      {R"({"mode":1e300})", "field 'mode' of Spinner on 'a(Clone)': expected an integer"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, because the whole list of errors is compared below and must hold
    // exactly one line.
    log_.Clear();
    auto tmpl = Template::Parse(std::string(R"({"name":"a","components":[{"type":"Spinner","fields":)") + c.fields + "}]}");
    GameObject* go = tmpl->Instantiate();
    auto* s = go->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    // A refused field keeps its initial value, here 0 and null, and does not stop the object from
    // being built.
    EXPECT_EQ(s->laps, 0) << c.fields;
    EXPECT_EQ(s->partner.get(), nullptr) << c.fields;
    EXPECT_EQ(log_.Lines(LogLevel::Error), std::vector<std::string>{std::string("Template: ") + c.error}) << c.fields;
  }
  // Floats that fit still become integers, as before.
  auto fits = Template::Parse(R"({"name":"a","components":[{"type":"Spinner","fields":{"laps":7.0}}]})");
  // A whole number written with a decimal point is accepted for an int field, unlike for the
  // layer.
  EXPECT_EQ(fits->Instantiate()->GetComponent<Spinner>()->laps, 7);
}

TEST_F(TemplateTest, UnknownTypesAndBadFieldsAreLoggedAndSkipped) {
  auto tmpl = Template::Parse(R"({"name":"a","components":[
      {"type":"NoSuchComponent"},
      {"type":"Spinner","fields":{"speed":"fast","laps":4,"target":{"object":9}}}]})");
  GameObject* go = tmpl->Instantiate();
  auto* s = go->GetComponent<Spinner>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->speed, 1.0f);
  EXPECT_EQ(s->laps, 4);
  // One error each for the unknown type, the text given for speed, and object 9 in a tree that has
  // a single object. The laps field between the two bad ones is still set.
  EXPECT_EQ(log_.Lines(LogLevel::Error).size(), 3u);
}

}  // namespace
}  // namespace vexora
