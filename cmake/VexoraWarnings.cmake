# Warning flags shared by every Vexora target (not by consumers of the SDK).
add_library(vexora_warnings INTERFACE)
target_compile_options(vexora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${VEXORA_WERROR}>:-Werror>)
