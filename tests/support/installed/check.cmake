# Installs the build into a scratch prefix, then builds and runs a C and a
# C++ consumer of the support library and a C consumer of the engine modules,
# through the CMake package and through pkg-config.
# FLAGS carries the build's compiler flags (the sanitizers, say).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/support/installed/consumer -B ${WORK_DIR}/consumer
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_C_FLAGS=${FLAGS}" "-DCMAKE_CXX_FLAGS=${FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
foreach(program consumer_c consumer_cxx consumer_engine)
  run(${WORK_DIR}/consumer/${program})
  if(NOT last_output STREQUAL "ok\n")
    message(FATAL_ERROR "${program} printed: ${last_output}")
  endif()
endforeach()

set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
foreach(pair "duvazav;main.c" "zal-engine;engine.c")
  list(GET pair 0 package)
  list(GET pair 1 source)
  run(pkg-config --cflags --libs ${package})
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${FLAGS} ${flags}")
  run(cc -o ${WORK_DIR}/pkgconfig_${package} ${SOURCE_DIR}/tests/support/installed/consumer/${source} ${flags})
  run(${WORK_DIR}/pkgconfig_${package})
  if(NOT last_output STREQUAL "ok\n")
    message(FATAL_ERROR "pkg-config consumer of ${package} printed: ${last_output}")
  endif()
endforeach()
