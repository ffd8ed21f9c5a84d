# The fuzz targets' functions and the host parts they share, as one object
# library: the fuzz build links it into one libFuzzer program per target, the
# normal build into the test that replays the corpora.
set(FUZZ_TARGETS objects grid pcx cel jpeg wav pagelint text journal lsp mapset tiled)
if(NOT TARGET fuzz_harness)
  add_library(fuzz_harness OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/harness.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/loader_host.cpp)
  foreach(target IN LISTS FUZZ_TARGETS)
    target_sources(fuzz_harness PRIVATE ${CMAKE_CURRENT_LIST_DIR}/targets/${target}.cpp)
  endforeach()
  target_include_directories(fuzz_harness PUBLIC ${CMAKE_CURRENT_LIST_DIR}
    PRIVATE ${PROJECT_SOURCE_DIR}/engine/loaders ${PROJECT_SOURCE_DIR}/support ${PROJECT_SOURCE_DIR}/tests/tiled)
  target_link_libraries(fuzz_harness PUBLIC resize_core_internals pagelint_core zal_lsp zal_mapset zal_tiled zal_engine duvazav
    PkgConfig::ALLEGRO JPEG::JPEG)
endif()
