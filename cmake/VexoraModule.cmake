# vexora_add_module(NAME [PUBLIC_DEPS ...] [PRIVATE_DEPS ...] [PRIVATE_INCLUDES ...])
#
# Defines the library vexora_<NAME> (alias vexora::<NAME>) from
# src/<NAME>/**/*.cpp, with public headers in include/vexora/<NAME>/.
# Sources are globbed so that adding a class means adding its two files.
function(vexora_add_module name)
  cmake_parse_arguments(ARG "" "" "PUBLIC_DEPS;PRIVATE_DEPS;PRIVATE_INCLUDES" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/${name}/*.cpp")
  if(NOT sources)
    message(STATUS "vexora: module ${name} has no sources yet; skipped")
    return()
  endif()
  set(target vexora_${name})
  add_library(${target} ${sources})
  add_library(vexora::${name} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME vexora_${name})
  target_include_directories(${target}
    PUBLIC
      $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>
    PRIVATE
      ${PROJECT_SOURCE_DIR}/src
      ${ARG_PRIVATE_INCLUDES})
  target_link_libraries(${target}
    PUBLIC ${ARG_PUBLIC_DEPS}
    PRIVATE ${ARG_PRIVATE_DEPS} $<BUILD_INTERFACE:vexora_warnings>)
  set_property(GLOBAL APPEND PROPERTY VEXORA_MODULE_TARGETS ${target})
endfunction()
