# VEXORA_SANITIZE=address,undefined (or thread) instruments the whole build.
if(VEXORA_SANITIZE)
  set(_vexora_san "-fsanitize=${VEXORA_SANITIZE}")
  add_compile_options(${_vexora_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(${_vexora_san})
endif()
