#include <vexora/core/Logger.h>

int main() {
  vexora::Logger::Info("consumer linked against vexora::core");
  return 0;
}
