/*
 * Checks that the core header compiles and links without pulling in the JSON library.
 */
#include <vexora/core.h>

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "<vexora/core.h> pulled in nlohmann/json.hpp"
#endif

int main() {
  vexora::Logger::Info("consumer linked against vexora::core");
  return 0;
}
