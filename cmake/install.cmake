# Installs the libraries, the public headers, the CMake package `zal`
# (targets zal::duvazav and zal::engine, the game's build functions) and
# pkg-config files, all in the component "dev" (the package libzal-dev);
# the program zal::zal goes with the tools (zal-tools), which the functions
# find beside the package when both are installed.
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
  ${CMAKE_CURRENT_LIST_DIR}/zalFunctions.cmake DESTINATION ${ZAL_CMAKE_DIR} COMPONENT dev)
install(EXPORT zalToolsTargets NAMESPACE zal:: DESTINATION ${ZAL_CMAKE_DIR} COMPONENT tools)

# The .pc files name the prefix they are installed under (/usr in the
# packages, or the --prefix of `cmake --install`), so that pkg-config leaves
# out the system's own folders. That prefix is known at install time: the
# build fills in the rest and keeps the prefix's placeholder for it. A tree
# moved elsewhere is used with `pkg-config --define-variable=prefix=NEW`.
# Each tree gets its file in a folder of its own, so that installs into two
# trees at once (the packages' and a prefix's) don't write one file.
set(ZAL_PC_PREFIX @ZAL_PC_PREFIX@)
foreach(pc duvazav zal-engine)
  set(pc_in ${PROJECT_BINARY_DIR}/pkgconfig/${pc}.pc.in)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc}.pc.in ${pc_in} @ONLY)
  install(CODE "get_filename_component(ZAL_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    string(MD5 zal_pc_tree \"\$ENV{DESTDIR}\${ZAL_PC_PREFIX}\")
    configure_file(\"${pc_in}\" \"${PROJECT_BINARY_DIR}/pkgconfig/\${zal_pc_tree}/${pc}.pc\" @ONLY)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig\" TYPE FILE
         FILES \"${PROJECT_BINARY_DIR}/pkgconfig/\${zal_pc_tree}/${pc}.pc\")"
    COMPONENT dev)
endforeach()
