#include <vexora/UtilsExtend.h>
#include <vexora/vexora.h>

// The umbrella stays light: the full JSON library comes only with the
// headers that need it, included by name.
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "<vexora/vexora.h> pulled in nlohmann/json.hpp"
#endif

int main() {
  vexora::Logger::Info("consumer linked against every module");
  // Every theme of the utility class is reachable through its one header.
  if (vexora::UtilsExtend::NumSplit(1200) != "1,200") return 1;
  return 0;
}
