#include <vexora/vexora.h>

int main() {
  vexora::Logger::Info("consumer linked against every module");
  return 0;
}
