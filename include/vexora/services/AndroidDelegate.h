#pragma once
// The gameplay scripts' bridge to the Android login SDK. Requests go to an
// instance of the host class com.game.vexoraplay.LibMain through the
// Android bridge; the host answers with messages by method name to the
// scene object "AndroidDelegate", which carries this component, and the
// component calls the handler that the matching request stored.
//
// A lazily created singleton kept across scene changes: Instance() makes
// the object and the component, a new host object and its "Init", and does
// so again after the previous one was destroyed. Destroying the component
// calls "Destory" (spelled so) on its host object.
//
// Handlers: each request replaces the handlers of its kind (the three login
// requests share theirs); an answer leaves them in place, so a second
// answer calls the same handler again; an answer with no handler does
// nothing. A handler may start a new request.
//
// Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vexora/core/Behaviour.h"
#include "vexora/core/Ref.h"
#include "vexora/services/JavaObject.h"
#include "vexora/services/JavaValue.h"
#include "vexora/services/RoleInfo.h"
#include "vexora/services/VerifyResultType.h"

namespace vexora {

class AndroidBridge;

class AndroidDelegate final : public Behaviour {
 public:
  using LoginHandler = std::function<void(const std::string&)>;
  using NameVerifyHandler = std::function<void(VerifyResultType, const std::string&)>;

  // The host class and the name of the object that receives its answers.
  static constexpr std::string_view kHostClass = "com.game.vexoraplay.LibMain";
  static constexpr std::string_view kObjectName = "AndroidDelegate";

  // The singleton, made when there is no live one (needs a current Engine).
  // Valid until the component is destroyed.
  static AndroidDelegate* Instance();

  // Requests. The login handlers are called with the SDK user id or the
  // failure reason.
  void Login(LoginHandler loginSucc, LoginHandler loginFail);
  void LoginOneButton(LoginHandler loginSucc, LoginHandler loginFail);
  void LoginByRole(const std::string& roleID, LoginHandler loginSucc, LoginHandler loginFail);
  void SelectRole(const RoleInfo& roleInfo);
  void NameVerify(NameVerifyHandler nameVerif);

  // Answers from the host; the only methods a message can reach.
  void LoginSuccess(const std::string& sdkUID);
  void LoginFailed(const std::string& reason);
  void NVLoginSuccess();
  void NVUserSuccess();
  void NVGameSuccess(const std::string& info);
  void NVFail();

  // The activity read at Init and the host object made then; null before.
  const JavaObject& mainActivity() const { return _mainActivity; }
  const JavaObject& libMainInstance() const { return _libMainInstance; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void Init();
  void CallHost(std::string_view method, std::vector<JavaValue> args = {});
  void Verified(VerifyResultType result, const std::string& text);

  static Ref<AndroidDelegate> _instance;
  JavaObject _mainActivity;
  JavaObject _libMainInstance;
  LoginHandler _loginSuccHandler;
  LoginHandler _loginFailHandler;
  NameVerifyHandler _nameVerifyHandler;
  // The bridge the host object belongs to, kept even if another is installed later.
  std::shared_ptr<AndroidBridge> bridge_;
};

}  // namespace vexora
