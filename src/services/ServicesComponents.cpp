/*
 * Registers AndroidDelegate as a component together with the message names that reach its methods.
 * Some messages go through the builder; those without an argument are appended straight to the
 * type's message list.
 */
#include "vexora/services/ServicesComponents.h"

#include <typeindex>

#include "vexora/core/ComponentFields.h"
#include "vexora/services/AndroidDelegate.h"

namespace vexora {
namespace {

// For the answers that carry no argument: whatever text the host sends is dropped.
template <void (AndroidDelegate::*Method)()>
ComponentMessage Bare(std::string name) {
  // The cast is unchecked, so the handler must only be invoked on an AndroidDelegate, the type
  // whose message list holds it.
  return ComponentMessage{std::move(name),
                          [](Component& c, const std::string&) { (static_cast<AndroidDelegate&>(c).*Method)(); }};
}

}  // namespace

void RegisterServicesComponents() {
  // A second call finds the type and returns, so no message is listed twice.
  if (ComponentRegistry::Find(std::type_index(typeid(AndroidDelegate))) != nullptr) return;
  auto builder = ComponentRegistry::Register<AndroidDelegate>("AndroidDelegate");
  builder.Message("LoginSuccess", &AndroidDelegate::LoginSuccess)
      .Message("LoginFailed", &AndroidDelegate::LoginFailed)
      .Message("NVGameSuccess", &AndroidDelegate::NVGameSuccess);
  auto& messages = builder.type().messages;
  messages.push_back(Bare<&AndroidDelegate::NVLoginSuccess>("NVLoginSuccess"));
  messages.push_back(Bare<&AndroidDelegate::NVUserSuccess>("NVUserSuccess"));
  messages.push_back(Bare<&AndroidDelegate::NVFail>("NVFail"));
}

}  // namespace vexora
