# Run by CTest: a file outside the resize core that includes one of the
# core's own headers (or one of the resize program's) does not compile with
# the include path the core and the front ends' library give it, while one
# that includes a public header does. Each file is only preprocessed.
#   cmake -DCOMPILER=... -DINCLUDES=a|b -DSOURCE=tools/resize -DWORK=dir -P core_face.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags)
foreach(dir IN LISTS includes)
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# Preprocesses a one-line file; sets ok and the compiler's words.
function(include_only line)
  file(WRITE "${WORK}/face.cpp" "${line}\n")
  execute_process(COMMAND "${COMPILER}" -E -x c++ ${flags} "${WORK}/face.cpp" -o /dev/null
                  RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_QUIET)
  if(status EQUAL 0)
    set(ok TRUE PARENT_SCOPE)
  else()
    set(ok FALSE PARENT_SCOPE)
  endif()
  set(err "${err}" PARENT_SCOPE)
endfunction()

include_only("#include <resize/names.h>")
if(NOT ok)
  message(FATAL_ERROR "a public header of the resize core is not on its include path:\n${err}")
endif()

file(GLOB own RELATIVE "${SOURCE}" "${SOURCE}/*.h" "${SOURCE}/program/*.h")
list(LENGTH own count)
if(count EQUAL 0)
  message(FATAL_ERROR "no headers of the core's own found in ${SOURCE}")
endif()
foreach(header IN LISTS own)
  get_filename_component(name "${header}" NAME)
  foreach(line "#include \"${name}\"" "#include <${name}>" "#include <resize/${name}>")
    include_only("${line}")
    if(ok)
      message(FATAL_ERROR "'${line}' compiles outside the core: ${header} is on its public include path")
    endif()
    if(NOT err MATCHES "No such file")
      message(FATAL_ERROR "'${line}' failed for another reason than a header not found:\n${err}")
    endif()
  endforeach()
endforeach()
message(STATUS "${count} headers of the core's own are out of reach")
