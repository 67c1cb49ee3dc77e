#pragma once
// The members of one class of a binding module, declared by name. The typed
// forms adapt a C++ function to the script call through ScriptValue; the
// raw forms take a hand-written ScriptBinding.
//
//   m.Class<TcpNet>("TcpNet")
//       .Function<&TcpNet::NewInstance>("NewInstance")       // static
//       .Method<&TcpNet::GetNetPort>("GetNetPort")           // object:GetNetPort()
//       .Property<&HeartBeatId>("heartBeatId")               // read-only
//       .Field<&Item::name, &Item::SetName>("name");         // object.name

#include <cstddef>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

#include "vexora/core/BindingModule.h"
#include "vexora/core/ScriptValue.h"

namespace vexora {

namespace binding_detail {

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...)> {};

// Reads the arguments from `first` on, left to right, and calls `f` on them.
template <class Args, class F>
decltype(auto) WithArguments(ScriptCall& c, int first, F&& f) {
  return [&]<std::size_t... I>(std::index_sequence<I...>) -> decltype(auto) {
    std::tuple<std::remove_cvref_t<std::tuple_element_t<I, Args>>...> values{
        ScriptValueOf<std::tuple_element_t<I, Args>>::Get(c, first + static_cast<int>(I))...};
    return std::apply(f, std::move(values));
  }(std::make_index_sequence<std::tuple_size_v<Args>>{});
}

template <class R, class F>
void CallAndPush(ScriptCall& c, F&& f) {
  if constexpr (std::is_void_v<R>) {
    f();
  } else {
    ScriptValueOf<R>::Push(c, f());
  }
}

// The object a method or field is called on: an engine object by handle,
// or a shared native object, kept alive for the call.
template <class T>
struct Self {
  static auto Get(ScriptCall& c) {
    const std::string& name = BindingRegistry::ClassName(typeid(T));
    if constexpr (std::is_base_of_v<Object, T>) {
      return c.CheckObject<T>(1, name.c_str());
    } else {
      std::shared_ptr<T> self = c.Shared<T>(1);
      if (!self) c.Fail(1, name.c_str());
      return self;
    }
  }
};

template <auto F>
void Free(ScriptCall& c) {
  using S = Signature<decltype(F)>;
  CallAndPush<typename S::Result>(c, [&]() -> decltype(auto) {
    return WithArguments<typename S::Args>(c, 1, [](auto&&... a) -> decltype(auto) { return F(std::forward<decltype(a)>(a)...); });
  });
}

template <class T, auto F>
void Member(ScriptCall& c) {
  using S = Signature<decltype(F)>;
  auto self = Self<T>::Get(c);
  CallAndPush<typename S::Result>(c, [&]() -> decltype(auto) {
    return WithArguments<typename S::Args>(
        c, 2, [&](auto&&... a) -> decltype(auto) { return ((*self).*F)(std::forward<decltype(a)>(a)...); });
  });
}

}  // namespace binding_detail

template <class T>
class BindingClass {
 public:
  BindingClass(BindingModule& module, std::size_t klass) : module_(&module), class_(klass) {}

  BindingClass& Function(std::string_view name, ScriptBinding f) { return Add(name, BindingKind::Function, f); }
  BindingClass& Property(std::string_view name, ScriptBinding get, ScriptBinding set = nullptr) {
    return Add(name, BindingKind::Property, get, set);
  }
  BindingClass& Method(std::string_view name, ScriptBinding f) { return Add(name, BindingKind::Method, f); }
  BindingClass& Field(std::string_view name, ScriptBinding get, ScriptBinding set = nullptr) {
    return Add(name, BindingKind::Field, get, set);
  }

  // A free or static function: Class.name(...).
  template <auto F>
  BindingClass& Function(std::string_view name) {
    return Add(name, BindingKind::Function, &binding_detail::Free<F>);
  }
  // A member function of T: object:name(...).
  template <auto F>
  BindingClass& Method(std::string_view name) {
    static_assert(!std::is_void_v<T>, "Method needs the class's native type: Class<T>(name)");
    return Add(name, BindingKind::Method, &binding_detail::Member<T, F>);
  }
  // Free functions get() and set(value): Class.name.
  template <auto Get, auto Set = nullptr>
  BindingClass& Property(std::string_view name) {
    ScriptBinding set = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(Set)>) set = &binding_detail::Free<Set>;
    return Add(name, BindingKind::Property, &binding_detail::Free<Get>, set);
  }
  // Member functions get() and set(value) of T: object.name.
  template <auto Get, auto Set = nullptr>
  BindingClass& Field(std::string_view name) {
    static_assert(!std::is_void_v<T>, "Field needs the class's native type: Class<T>(name)");
    ScriptBinding set = nullptr;
    if constexpr (!std::is_null_pointer_v<decltype(Set)>) set = &binding_detail::Member<T, Set>;
    return Add(name, BindingKind::Field, &binding_detail::Member<T, Get>, set);
  }

 private:
  BindingClass& Add(std::string_view name, BindingKind kind, ScriptBinding call, ScriptBinding set = nullptr) {
    module_->Add(class_, BoundMember{std::string(name), kind, call, set});
    return *this;
  }
  BindingModule* module_;
  std::size_t class_;
};

template <class T>
BindingClass<T> BindingModule::Class(std::string_view name) {
  if constexpr (!std::is_void_v<T>) BindingRegistry::SetClassName(typeid(T), std::string(name));
  return BindingClass<T>(*this, ClassIndex(name));
}

}  // namespace vexora
