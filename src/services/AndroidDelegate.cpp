/*
 * Sends login, role and name verification requests to a Java host object through the AndroidBridge
 * and passes the answers to stored handlers. Instance creates the delegate on a named, persistent
 * object and runs Init, which must come before any request because it obtains the bridge and the
 * host object. A request stores its handlers and then calls the host; the answer comes back later,
 * or during the call, through the result methods.
 */
#include "vexora/services/AndroidDelegate.h"

#include <utility>

#include "vexora/core/GameObject.h"
#include "vexora/core/Logger.h"
#include "vexora/core/SceneManager.h"
#include "vexora/services/AndroidBridge.h"
#include "vexora/services/ServicesComponents.h"

namespace vexora {

Ref<AndroidDelegate> AndroidDelegate::_instance;

AndroidDelegate* AndroidDelegate::Instance() {
  if (!_instance) {
    RegisterServicesComponents();
    GameObject* object = GameObject::Create(std::string(kObjectName));
    auto* delegate = object->AddComponent<AndroidDelegate>();
    // Stored before Init calls the host, so a call back into Instance at that point finds this
    // delegate and doesn't create a second one.
    _instance = delegate;
    delegate->Init();
    SceneManager::DontDestroyOnLoad(object);
  }
  return _instance.get();
}

void AndroidDelegate::Awake() {
  // A delegate added by hand must answer messages too.
  RegisterServicesComponents();
}

void AndroidDelegate::Init() {
  bridge_ = AndroidBridge::Current();
  _mainActivity = bridge_->GetStaticObject(AndroidBridge::kPlayerClass, "currentActivity");
  _libMainInstance = bridge_->NewObject(kHostClass);
  // The name is the one Instance gave the object, under which GameObject::Find can locate it for
  // messages.
  CallHost("Init", {_mainActivity, std::string(kObjectName)});
}

void AndroidDelegate::CallHost(std::string_view method, std::vector<JavaValue> args) {
  if (!bridge_) {
    Logger::Error("AndroidDelegate: " + std::string(method) + " before Init, not sent");
    return;
  }
  bridge_->Call(_libMainInstance, method, std::move(args));
}

void AndroidDelegate::Login(LoginHandler loginSucc, LoginHandler loginFail) {
  // Handlers are stored before the call, since the host may answer while it runs. The three login
  // forms share this pair, so a new login replaces the handlers of one still pending.
  _loginSuccHandler = std::move(loginSucc);
  _loginFailHandler = std::move(loginFail);
  CallHost("Login");
}

void AndroidDelegate::LoginOneButton(LoginHandler loginSucc, LoginHandler loginFail) {
  _loginSuccHandler = std::move(loginSucc);
  _loginFailHandler = std::move(loginFail);
  CallHost("LoginOneButton");
}

void AndroidDelegate::LoginByRole(const std::string& roleID, LoginHandler loginSucc, LoginHandler loginFail) {
  _loginSuccHandler = std::move(loginSucc);
  _loginFailHandler = std::move(loginFail);
  CallHost("LoginByRole", {roleID});
}

void AndroidDelegate::SelectRole(const RoleInfo& roleInfo) {
  CallHost("SelectRole", {roleInfo.ServerID, roleInfo.RoleID, roleInfo.SdkUID, roleInfo.ChannelID});
}

void AndroidDelegate::NameVerify(NameVerifyHandler nameVerif) {
  _nameVerifyHandler = std::move(nameVerif);
  CallHost("NameVerify");
}

// Handlers are copied before the call: one that starts a new request
// replaces the stored handler while it runs.
void AndroidDelegate::LoginSuccess(const std::string& sdkUID) {
  if (LoginHandler handler = _loginSuccHandler) handler(sdkUID);
}

void AndroidDelegate::LoginFailed(const std::string& reason) {
  if (LoginHandler handler = _loginFailHandler) handler(reason);
}

void AndroidDelegate::NVLoginSuccess() { Verified(VerifyResultType::LoginSuccess, {}); }

void AndroidDelegate::NVUserSuccess() { Verified(VerifyResultType::UserSuccess, {}); }

void AndroidDelegate::NVGameSuccess(const std::string& info) { Verified(VerifyResultType::GameSuccess, info); }

void AndroidDelegate::NVFail() { Verified(VerifyResultType::Fail, {}); }

void AndroidDelegate::Verified(VerifyResultType result, const std::string& text) {
  // The handler stays stored after it runs, so a further result reaches it again. Only GameSuccess
  // carries text.
  if (NameVerifyHandler handler = _nameVerifyHandler) handler(result, text);
}

void AndroidDelegate::OnDestroy() {
  // A delegate that never ran Init has no host object to release.
  if (bridge_ && _libMainInstance) bridge_->Call(_libMainInstance, "Destory");
}

}  // namespace vexora
