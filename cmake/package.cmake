# Debian packages, made by `cpack -G DEB` in a build folder (./scripts/package.sh):
#   libzal-dev  the static libraries, headers, CMake package and pkg-config files;
#   zal-tools   zal, pagelint and the resizer (as zalresize), their man pages and
#               zal's bash completion; its Depends come from dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zal)
set(CPACK_PACKAGE_VENDOR "Zal pipeline developers")
set(CPACK_PACKAGE_CONTACT "Zal pipeline developers <zal@example.org>")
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

include(CPack)
