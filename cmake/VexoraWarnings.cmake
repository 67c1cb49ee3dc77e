# Warning flags shared by every Vexora target (not by consumers of the SDK).
add_library(vexora_warnings INTERFACE)
target_compile_options(vexora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # g++ 12 reports -Wrestrict falsely on std::string inlined at -O3.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>
  $<$<BOOL:${VEXORA_WERROR}>:-Werror>)
