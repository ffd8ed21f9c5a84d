# Debian packages, made by `cpack -G DEB` in a build folder (./scripts/package.sh):
#   libzal-dev  the static libraries, headers, CMake package and pkg-config files;
#   zal-tools   zal, pagelint and the resizer (as zalresize), their man pages and
#               zal's bash completion; its Depends come from dpkg-shlibdeps.
# Each holds the copyright file and the changelog of packaging/.
set(CPACK_PACKAGE_NAME zal)
set(CPACK_PACKAGE_VENDOR "Zal developers")
# Debian wants a name and a mail address here; the default's address is in
# the reserved domain .invalid, so a package nobody named a maintainer for
# says so.
set(ZAL_PACKAGE_MAINTAINER "Zal developers <maintainer@zal.invalid>" CACHE STRING
  "Maintainer field and changelog signature of the Debian packages (\"Name <address>\")")
set(CPACK_PACKAGE_CONTACT "${ZAL_PACKAGE_MAINTAINER}")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL dev tools)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

# Each component's description, below, starts with its package's summary line.
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libzal-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# What a game's build needs besides the libraries: the engine links Allegro 4
# and libjpeg, the package files find them through pkg-config, and a C
# program links the C++ runtime.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "liballegro4-dev, libjpeg-dev, libstdc++-12-dev | libstdc++-dev, pkg-config")
set(CPACK_COMPONENT_DEV_DESCRIPTION
  "Zal engine modules for game programs (static libraries and headers)\n\
The support library duvazav (log, panic reports, checked allocation, streams,\n\
text functions) and the engine modules (map formats, saved records, CEL, PCX,\n\
JPEG and WAVE loaders on Allegro 4), with a CMake package and pkg-config files.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_NAME zal-tools)
set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_COMPONENT_TOOLS_DESCRIPTION
  "Zal content pipeline tools\n\
zal (the pipeline's command), pagelint (checks the pages and links of\n\
conversation scripts) and zalresize (makes a resized copy of a map).")

# Debian's changelog is gzipped with the man pages' flags, so that two builds
# make the same bytes.
set(ZAL_CHANGELOG ${PROJECT_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${ZAL_CHANGELOG} @ONLY)
add_custom_command(OUTPUT ${ZAL_CHANGELOG}.gz
  COMMAND ${GZIP} -9nkf ${ZAL_CHANGELOG}
  DEPENDS ${ZAL_CHANGELOG}
  COMMENT "Gzipping the packages' changelog" VERBATIM)
add_custom_target(changelog ALL DEPENDS ${ZAL_CHANGELOG}.gz)
foreach(component IN LISTS CPACK_COMPONENTS_ALL)
  string(TOUPPER ${component} upper)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${ZAL_CHANGELOG}.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_DEBIAN_${upper}_PACKAGE_NAME} COMPONENT ${component})
endforeach()

include(CPack)
