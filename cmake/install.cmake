# Installs the libraries, the public headers, the CMake package `zal`
# (targets zal::duvazav and zal::engine) and pkg-config files, all in the
# component "dev" (the package libzal-dev).
include(CMakePackageConfigHelpers)

install(TARGETS duvazav zal_engine EXPORT zalTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/support/include/ ${PROJECT_SOURCE_DIR}/engine/include/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev FILES_MATCHING PATTERN "*.h")

set(ZAL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zal)
install(EXPORT zalTargets NAMESPACE zal:: DESTINATION ${ZAL_CMAKE_DIR} COMPONENT dev)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/zalConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zalConfig.cmake INSTALL_DESTINATION ${ZAL_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zalConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zalConfig.cmake ${PROJECT_BINARY_DIR}/zalConfigVersion.cmake
  DESTINATION ${ZAL_CMAKE_DIR} COMPONENT dev)

# The .pc files find the prefix relative to their own folder, so an
# installed tree can be moved.
file(RELATIVE_PATH ZAL_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc duvazav zal-engine)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)
endforeach()
