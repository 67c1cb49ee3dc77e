#pragma once
// The script-visible interface of one native module: its name, its version
// and the members of each class it binds. The binding registry produces it
// for the running build (ScriptBindings::Describe); metadata images carry
// it for the build the scripts were made against (MetadataImage).

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace vexora {

struct ScriptModuleInterface {
  enum class MemberKind : std::uint8_t {
    Function = 1,  // Class.Name(...)
    Property = 2,  // Class.Name, read (and maybe written) on the class
    Method = 3,    // object:Name(...)
    Field = 4,     // object.Name, read (and maybe written) on an object
  };
  struct Member {
    std::string name;
    MemberKind kind = MemberKind::Function;
    auto operator<=>(const Member&) const = default;
  };
  struct Class {
    std::string name;
    std::vector<Member> members;
    bool operator==(const Class&) const = default;
  };

  std::string name;
  // Raised whenever a member of the module changes meaning, so that scripts
  // made against the old meaning are refused.
  std::uint32_t version = 1;
  std::vector<Class> classes;

  // Sorts classes and members by name and merges classes of one name; a
  // member declared twice is kept once. Describe and images are normalised.
  void Normalise();

  bool operator==(const ScriptModuleInterface&) const = default;
};

}  // namespace vexora
