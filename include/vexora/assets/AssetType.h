#pragma once
// A run-time asset type for lookups that take a type argument: it matches
// objects of the type and of types derived from it. AssetType::Any() (the
// type Object) matches every asset.
//
//   bundle.LoadAsset("ui_p/icons", AssetType::Of<Sprite>());

#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "vexora/core/Object.h"

namespace vexora {

class Template;

class AssetType {
 public:
  template <class T>
  static AssetType Of() {
    static_assert(std::is_base_of_v<Object, T>, "assets derive from Object");
    return AssetType(&Matches<T>, NameOf<T>());
  }
  static AssetType Any() { return Of<Object>(); }

  bool Matches(const Object* object) const { return object && match_(object); }
  // The type's name in bundle indexes ("Texture2D"), for messages.
  std::string_view name() const { return name_; }

  friend bool operator==(const AssetType& a, const AssetType& b) { return a.match_ == b.match_; }

 private:
  using Matcher = bool (*)(const Object*);
  AssetType(Matcher match, std::string_view name) : match_(match), name_(name) {}

  template <class T>
  static bool Matches(const Object* object) {
    if constexpr (std::is_same_v<T, Object>) {
      return true;
    } else {
      return dynamic_cast<const T*>(object) != nullptr;
    }
  }

  template <class T>
  static std::string_view NameOf() {
    if constexpr (requires { T::kAssetTypeName; }) {
      return T::kAssetTypeName;
    } else if constexpr (std::is_same_v<T, Template>) {
      return "Template";
    } else if constexpr (std::is_same_v<T, Object>) {
      return "Object";
    } else {
      return typeid(T).name();
    }
  }

  Matcher match_;
  std::string_view name_;
};

}  // namespace vexora
