#include "vexora/script/ScriptModuleInterface.h"

#include <algorithm>
#include <map>
#include <set>

namespace vexora {

void ScriptModuleInterface::Normalise() {
  std::map<std::string, std::set<Member>> merged;
  for (Class& c : classes) {
    auto& members = merged[c.name];
    for (Member& m : c.members) members.insert(std::move(m));
  }
  classes.clear();
  for (auto& [name, members] : merged) {
    Class c{name, {}};
    // A name declared with two kinds stays twice, so that a check sees both.
    c.members.assign(members.begin(), members.end());
    classes.push_back(std::move(c));
  }
}

}  // namespace vexora
