#pragma once
// Script binding modules that feature modules declare next to their own
// code, without linking a script language: each module registers a name, a
// version and a declaration function (see BindingModule), and the script
// host installs what is registered. Registration is explicit, from a
// module's Register...Bindings() function (static initialisers in static
// libraries would be dropped by the linker). Main thread only.
//
//   void RegisterNetBindings() {
//     BindingRegistry::Register("net", 1, [](BindingModule& m) {
//       m.Class<TcpNet>("TcpNet").Method<&TcpNet::GetNetPort>("GetNetPort");
//     });
//   }

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace vexora {

class BindingModule;

class BindingRegistry {
 public:
  using Declare = std::function<void(BindingModule&)>;
  struct Entry {
    std::uint32_t version = 1;
    Declare declare;
  };

  // Registers or replaces module `name`.
  static void Register(std::string name, std::uint32_t version, Declare declare);
  static bool Unregister(std::string_view name);
  // nullptr when unregistered; valid until the module is registered again.
  static const Entry* Find(std::string_view name);
  static std::vector<std::string> Names();  // sorted

  // The script class name of a native type, as declared with Class<T>;
  // empty when undeclared.
  static void SetClassName(std::type_index type, std::string name);
  static const std::string& ClassName(std::type_index type);
};

}  // namespace vexora
