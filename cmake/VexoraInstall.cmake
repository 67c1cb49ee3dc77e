# cmake --install puts headers, libraries and the package config, so that
# find_package(vexora CONFIG REQUIRED) gives vexora::vexora and vexora::<module>.
include(CMakePackageConfigHelpers)
get_property(_vexora_targets GLOBAL PROPERTY VEXORA_MODULE_TARGETS)
install(TARGETS ${_vexora_targets} vexora_all EXPORT vexoraTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/vexora" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${VEXORA_UMBRELLA_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vexora)
set(_cfgdir ${CMAKE_INSTALL_LIBDIR}/cmake/vexora)
install(EXPORT vexoraTargets NAMESPACE vexora:: DESTINATION ${_cfgdir})
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/vexoraConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/vexoraConfig.cmake" INSTALL_DESTINATION ${_cfgdir})
write_basic_package_version_file("${PROJECT_BINARY_DIR}/vexoraConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES "${PROJECT_BINARY_DIR}/vexoraConfig.cmake" "${PROJECT_BINARY_DIR}/vexoraConfigVersion.cmake"
  DESTINATION ${_cfgdir})
