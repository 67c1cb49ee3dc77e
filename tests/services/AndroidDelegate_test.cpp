/*
 * Tests the conversation between AndroidDelegate and the Java side without a device. A
 * DesktopAndroidHost installed as the bridge records the calls that the delegate sends, and the
 * tests play Java's part by sending messages to the object named "AndroidDelegate". Requests store
 * handlers, answers run them, and the handlers write to the journal j, so each test compares two
 * records: the calls sent and the answers heard. Instance() creates the delegate on first access,
 * which itself adds calls to the host's record.
 */
#include "vexora/services/AndroidDelegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vexora/core/GameObject.h"
#include "vexora/core/SceneManager.h"
#include "vexora/services/DesktopAndroidHost.h"
#include "vexora_test/EngineFixture.h"

namespace vexora {
namespace {

// The numeric values are fixed here, so reordering the enumerators breaks the build instead of
// silently changing what a number means.
static_assert(static_cast<int>(VerifyResultType::LoginSuccess) == 0 &&
              static_cast<int>(VerifyResultType::UserSuccess) == 1 &&
              static_cast<int>(VerifyResultType::GameSuccess) == 2 && static_cast<int>(VerifyResultType::Fail) == 3);

std::string Text(VerifyResultType t) {
  switch (t) {
    case VerifyResultType::LoginSuccess:
      return "LoginSuccess";
    case VerifyResultType::UserSuccess:
      return "UserSuccess";
    case VerifyResultType::GameSuccess:
      return "GameSuccess";
    case VerifyResultType::Fail:
      return "Fail";
  }
  // Reached only by a value outside the four enumerators. Without a default label, compilers can
  // warn when a new enumerator is not handled above.
  return "?";
}

// A fresh desktop host for each test, made current while the test runs.
class AndroidDelegateTest : public test::EngineFixture {
 protected:
  // Install returns the bridge that was current before, and the destructor puts it back, so no
  // test leaves its host behind for the next one. host_ must stay declared before previous_,
  // because members are initialised in declaration order and Install needs a finished host.
  AndroidDelegateTest() : host_(std::make_shared<DesktopAndroidHost>()), previous_(AndroidBridge::Install(host_)) {}
  ~AndroidDelegateTest() override { AndroidBridge::Install(previous_); }

  // Speaks as the Java side does, by object and method name. The result tells whether a receiver
  // was found, not whether a handler was set.
  static bool Answer(const std::string& method, const std::string& argument = {}) {
    return AndroidBridge::SendMessage("AndroidDelegate", method, argument);
  }
  AndroidDelegate::LoginHandler Note(const std::string& label) {
    // The label is captured by value because the delegate keeps the handler long after this call
    // has returned.
    return [this, label](const std::string& text) { j.push_back(label + ":" + text); };
  }
  AndroidDelegate::NameVerifyHandler NoteVerify(const std::string& label) {
    return
        [this, label](VerifyResultType t, const std::string& text) { j.push_back(label + ":" + Text(t) + ":" + text); };
  }
  // Gives the calls recorded from index first onwards, and first must not exceed the number of
  // calls. The list is copied once so that both iterators belong to the same vector.
  std::vector<std::string> HostCallsSince(std::size_t first) const {
    auto all = host_->CallTexts();
    return {all.begin() + static_cast<std::ptrdiff_t>(first), all.end()};
  }

  std::shared_ptr<DesktopAndroidHost> host_;
  std::shared_ptr<AndroidBridge> previous_;
};

TEST_F(AndroidDelegateTest, PlaysALoginARoleSelectionAndANameVerification) {
  // The Java side answers some frames later, as the SDK does.
  std::vector<std::pair<std::string, std::string>> pending;
  bool cancelled_once = false;
  // The responder only queues answers, so no handler runs inside the request that caused it. The
  // first Login is cancelled, and name verification gets two answers to one request.
  host_->SetResponder([&](DesktopAndroidHost&, const JavaCall& call) {
    if (call.member == "Login" && !cancelled_once) {
      cancelled_once = true;
      pending.emplace_back("LoginFailed", "用户取消");
    } else if (call.member == "LoginOneButton" || call.member == "LoginByRole") {
      pending.emplace_back("LoginSuccess", "sdk-uid-1");
    } else if (call.member == "NameVerify") {
      pending.emplace_back("NVUserSuccess", "");
      pending.emplace_back("NVGameSuccess", "adult");
    }
  });
  auto deliver = [&] {
    Step();
    // Handlers may send new requests, and those append to pending. Moving the queue out first
    // keeps the loop's iterators valid and leaves such answers for the next deliver; clear then
    // gives the moved-from vector a known empty state.
    auto answers = std::move(pending);
    pending.clear();
    for (auto& [method, argument] : answers) EXPECT_TRUE(Answer(method, argument)) << method;
  };

  AndroidDelegate* sdk = AndroidDelegate::Instance();
  std::string uid;
  // The failure handler retries with a new request, which replaces it while
  // it runs; it reads its own capture afterwards, which must still exist.
  const std::string retry_label = std::string(64, 'r');
  // The 64 characters are more than common string implementations store inline, so the captured
  // copy lives on the heap, where reading it after destruction is more likely to show.
  sdk->Login(Note("login"), [&, retry_label](const std::string& reason) {
    j.push_back("failed:" + reason);
    AndroidDelegate::Instance()->LoginOneButton([&](const std::string& id) { uid = id; }, Note("failed again"));
    j.push_back(retry_label.substr(0, 5));
  });
  deliver();
  // The first deliver brings only the failure. The retry made inside its handler has queued its
  // success, which arrives with the second deliver.
  EXPECT_EQ(uid, "");
  deliver();
  EXPECT_EQ(uid, "sdk-uid-1");

  sdk->SelectRole(RoleInfo{"s1", "r9", uid, "c7"});
  // A role login is answered by the same LoginSuccess message as the other logins, so its handler
  // takes the place of the one that set uid.
  sdk->LoginByRole("r9", Note("role"), Note("role failed"));
  deliver();
  sdk->NameVerify(NoteVerify("verify"));
  deliver();

  EXPECT_EQ(j, (test::Journal{"failed:用户取消", "rrrrr", "role:sdk-uid-1",
                              "verify:UserSuccess:", "verify:GameSuccess:adult"}));
  // The first access to Instance accounts for the first three entries, ahead of any request. The
  // object numbers belong to the compared text, so an extra object created on the way would change
  // them.
  EXPECT_EQ(host_->CallTexts(), (std::vector<std::string>{
                                    "get com.vexora.player.VexoraPlayer.currentActivity",
                                    "new com.game.vexoraplay.LibMain()",
                                    "com.game.vexoraplay.LibMain#3.Init(android.app.Activity#1, \"AndroidDelegate\")",
                                    "com.game.vexoraplay.LibMain#3.Login()",
                                    "com.game.vexoraplay.LibMain#3.LoginOneButton()",
                                    "com.game.vexoraplay.LibMain#3.SelectRole(\"s1\", \"r9\", \"sdk-uid-1\", \"c7\")",
                                    "com.game.vexoraplay.LibMain#3.LoginByRole(\"r9\")",
                                    "com.game.vexoraplay.LibMain#3.NameVerify()",
                                }));
  const auto select = host_->CallsNamed("SelectRole");
  ASSERT_EQ(select.size(), 1u);
  EXPECT_EQ(select[0].args, (std::vector<JavaValue>{std::string("s1"), std::string("r9"), std::string("sdk-uid-1"),
                                                    std::string("c7")}));
  EXPECT_EQ(sdk->mainActivity(), host_->currentActivity());
  EXPECT_TRUE(log_.Lines(LogLevel::Error).empty());
}

TEST_F(AndroidDelegateTest, IsOneObjectInitialisedOnceAndKeptAcrossSceneChanges) {
  SceneManager::AddScene(0, "Update", [] {});
  SceneManager::AddScene(1, "main", [] {});
  SceneManager::LoadSceneImmediate(0);
  AndroidDelegate* first = AndroidDelegate::Instance();
  EXPECT_EQ(AndroidDelegate::Instance(), first);
  // LoadScene takes effect during the next frame, unlike LoadSceneImmediate above, so a step is
  // needed before looking for the delegate again.
  SceneManager::LoadScene(1);
  Step();
  EXPECT_EQ(AndroidDelegate::Instance(), first);
  EXPECT_EQ(first->gameObject()->name(), "AndroidDelegate");
  EXPECT_EQ(first->gameObject()->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(first->gameObject()->scene().rootCount(), 1);
  // The constructor call is recorded under the class name. One construction and one Init show that
  // neither repeated access nor the scene change set the delegate up again.
  EXPECT_EQ(host_->CallsNamed("com.game.vexoraplay.LibMain").size(), 1u);
  EXPECT_EQ(host_->CallsNamed("Init").size(), 1u);
  EXPECT_TRUE(Answer("LoginSuccess", "still reachable"));
}

TEST_F(AndroidDelegateTest, ADestroyedDelegateReleasesItsHostObjectAndIsMadeAnewOnTheNextAccess) {
  AndroidDelegate* first = AndroidDelegate::Instance();
  // The Java handle is read while the delegate still exists; it is needed below to name the object
  // that was released.
  const JavaObject first_host = first->libMainInstance();
  Ref<GameObject> first_object(first->gameObject());
  Object::Destroy(first->gameObject());
  // Destroy is deferred, and the object is gone, with its Ref reading false, only after the frame
  // has run.
  Step();
  ASSERT_FALSE(first_object);
  // "Destory" is the method name as it is sent to Java, and the comparison depends on this exact
  // spelling.
  EXPECT_EQ(host_->CallTexts().back(), ToString(first_host) + ".Destory()");

  const std::size_t before = host_->calls().size();
  AndroidDelegate* second = AndroidDelegate::Instance();
  const JavaObject second_host = second->libMainInstance();
  EXPECT_NE(second_host, first_host);
  EXPECT_EQ(HostCallsSince(before), (std::vector<std::string>{
                                        "get com.vexora.player.VexoraPlayer.currentActivity",
                                        "new com.game.vexoraplay.LibMain()",
                                        ToString(second_host) + ".Init(android.app.Activity#1, \"AndroidDelegate\")",
                                    }));
  EXPECT_EQ(GameObject::Find("AndroidDelegate"), second->gameObject());
}

TEST_F(AndroidDelegateTest, NameVerificationAnswersPassTheirResultAndOnlyNVGameSuccessPassesItsText) {
  struct Case {
    const char* method;
    const char* argument;
    const char* heard;
  };
  // Three of the answers carry a text that must not get through, so what is heard ends in a bare
  // colon. Only NVGameSuccess hands its text on.
  const Case cases[] = {
      {"NVLoginSuccess", "dropped", "verify:LoginSuccess:"},
      {"NVUserSuccess", "dropped", "verify:UserSuccess:"},
      {"NVGameSuccess", "实名信息", "verify:GameSuccess:实名信息"},
      {"NVFail", "dropped", "verify:Fail:"},
  };
  AndroidDelegate::Instance()->NameVerify(NoteVerify("verify"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    j.clear();
    // Handlers are kept after an answer: a second answer reaches the same one.
    EXPECT_TRUE(Answer(c.method, c.argument));
    EXPECT_TRUE(Answer(c.method, c.argument));
    EXPECT_EQ(j, (test::Journal{c.heard, c.heard}));
  }
}

TEST_F(AndroidDelegateTest, EachRequestReplacesOnlyTheHandlersOfItsKind) {
  AndroidDelegate* sdk = AndroidDelegate::Instance();
  sdk->Login(Note("first"), Note("first failed"));
  sdk->NameVerify(NoteVerify("verify"));
  // All login requests share one pair of handlers, so this replaces both the success and the
  // failure handler of Login above. The name verification handler is separate and stays.
  sdk->LoginByRole("r1", Note("by role"), Note("by role failed"));
  Answer("LoginSuccess", "u1");
  Answer("LoginFailed", "timeout");
  Answer("NVFail");
  // A null handler also replaces the old one: the failure sent next is heard by nobody, not by the
  // role login's handler.
  sdk->LoginOneButton(Note("one button"), nullptr);
  Answer("LoginFailed", "absent handler");
  Answer("LoginSuccess", "u2");
  EXPECT_EQ(j, (test::Journal{"by role:u1", "by role failed:timeout", "verify:Fail:", "one button:u2"}));
}

TEST_F(AndroidDelegateTest, AnswersBeforeAnyRequestDoNothing) {
  AndroidDelegate::Instance();
  const std::size_t before = host_->calls().size();
  for (const char* method :
       {"LoginSuccess", "LoginFailed", "NVLoginSuccess", "NVUserSuccess", "NVGameSuccess", "NVFail"})
    EXPECT_TRUE(Answer(method, "x")) << method;
  EXPECT_EQ(host_->calls().size(), before);
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(AndroidDelegateTest, OnlyTheSixAnswersCanBeReachedByAMessage) {
  AndroidDelegate* sdk = AndroidDelegate::Instance();
  sdk->Login(Note("login"), Note("failed"));
  sdk->NameVerify(NoteVerify("verify"));
  const std::size_t before = host_->calls().size();
  // Names must match exactly, so a different first letter, a trailing space or an empty name finds
  // nothing. The delegate's own requests and its lifecycle methods cannot be started by a message
  // either.
  for (const char* method : {"Login", "LoginOneButton", "LoginByRole", "SelectRole", "NameVerify", "Init", "Destory",
                             "OnDestroy", "Awake", "loginSuccess", "NVFail ", ""}) {
    SCOPED_TRACE(method);
    log_.Clear();
    EXPECT_FALSE(Answer(method, "r1"));
    EXPECT_EQ(log_.Lines(LogLevel::Error), (std::vector<std::string>{"SendMessage " + std::string(method) +
                                                                     " has no receiver on 'AndroidDelegate'"}));
  }
  log_.Clear();
  // An unknown object name fails earlier than an unknown method and logs a different error.
  EXPECT_FALSE(AndroidBridge::SendMessage("AndroidDelegat", "LoginSuccess", "u1"));
  EXPECT_EQ(log_.Lines(LogLevel::Error),
            (std::vector<std::string>{"Android bridge: no object 'AndroidDelegat' for message LoginSuccess"}));
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(host_->calls().size(), before);
}

TEST_F(AndroidDelegateTest, KeepsTalkingToTheBridgeItWasMadeWith) {
  AndroidDelegate* sdk = AndroidDelegate::Instance();
  auto other = std::make_shared<DesktopAndroidHost>();
  AndroidBridge::Install(other);
  // The request and the release both go to the first host even though another bridge is current by
  // now. DestroyImmediate needs no frame, so the release is already recorded when the checks run.
  sdk->NameVerify(nullptr);
  Object::DestroyImmediate(sdk->gameObject());
  EXPECT_TRUE(other->calls().empty());
  EXPECT_EQ(host_->CallTexts().back(), "com.game.vexoraplay.LibMain#3.Destory()");
  EXPECT_EQ(host_->CallTexts().end()[-2], "com.game.vexoraplay.LibMain#3.NameVerify()");
}

TEST_F(AndroidDelegateTest, ADelegateAddedByHandAnswersButSendsNothingWithoutAHostObject) {
  // Adding the component directly skips the setup that Instance does, so there is no Java object
  // to call.
  auto* sdk = GameObject::Create("AndroidDelegate")->AddComponent<AndroidDelegate>();
  sdk->Login(Note("login"), nullptr);
  EXPECT_EQ(log_.Lines(LogLevel::Error), (std::vector<std::string>{"AndroidDelegate: Login before Init, not sent"}));
  // The handler was stored although the request could not be sent, so an answer still reaches it.
  EXPECT_TRUE(Answer("LoginSuccess", "u1"));
  EXPECT_EQ(j, (test::Journal{"login:u1"}));
  Object::DestroyImmediate(sdk->gameObject());
  // With no host object there is nothing to release, and destruction sends no call.
  EXPECT_TRUE(host_->calls().empty());
}

}  // namespace
}  // namespace vexora
