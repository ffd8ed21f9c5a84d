# Functions of the CMake package for a game's build, which keeps only the
# sources under version control: its map sets made from its Tiled maps, and
# its conversation scripts checked, each at build time by the zal program
# (package zal-tools).
#
#   zal_add_maps(TARGET SOURCES FILE.tmx|FILE.tmj... [DESTINATION DIR] [OPTIONS ...])
#     Target TARGET (built by default) makes DIR/NAME.map, .mz1, .mz2 and .mz3
#     of each map NAME.tmx or NAME.tmj with `zal map import` (OPTIONS, such as
#     --renumber, passed on), again when the map, a tileset file it names or
#     zal changes. DIR is relative to the current build folder, "maps" when
#     not given.
#   zal_add_scripts(TARGET SOURCES FILE... [OPTIONS ...])
#     Target TARGET (built by default) runs `zal check OPTIONS FILE...` when
#     a script changes: the build fails on an error (on a warning too with
#     --werror), and shows the warnings.

# The functions keep the policies they are written for, whatever the game's
# minimum version: Ninja reads the import's depfile as written (CMP0116).
cmake_policy(PUSH)
cmake_policy(VERSION 3.20...3.25)

# zal::zal: the program installed with the tools beside this package (its
# targets file, which zalConfig includes when present), else one found on
# the PATH or given as ZAL_PROGRAM.
function(_zal_need_program caller)
  if(TARGET zal::zal)
    return()
  endif()
  find_program(ZAL_PROGRAM zal DOC "The zal program that zal_add_maps and zal_add_scripts run")
  if(NOT ZAL_PROGRAM)
    message(FATAL_ERROR "${caller} needs the zal program of the package zal-tools: it is not installed "
      "beside this CMake package (${CMAKE_CURRENT_FUNCTION_LIST_DIR}) nor on the PATH. Install zal-tools, or set ZAL_PROGRAM "
      "to the program.")
  endif()
  add_executable(zal::zal IMPORTED)
  set_target_properties(zal::zal PROPERTIES IMPORTED_LOCATION "${ZAL_PROGRAM}")
endfunction()

# The arguments of the functions: TARGET first, then SOURCES (required) and
# the keywords given.
macro(_zal_arguments caller one_value)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "${one_value}" "SOURCES;OPTIONS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${caller}: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "${caller}(${target} ...) names no SOURCES")
  endif()
  _zal_need_program(${caller})
endmacro()

function(zal_add_maps target)
  _zal_arguments(zal_add_maps DESTINATION)
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION maps)
  endif()
  cmake_path(ABSOLUTE_PATH arg_DESTINATION BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  set(made "")
  set(names "")
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(GET source EXTENSION LAST_ONLY extension)
    cmake_path(GET source STEM LAST_ONLY name)
    if(NOT extension MATCHES "^\\.(tmx|tmj)$")
      message(FATAL_ERROR "zal_add_maps(${target} ...): ${source} is not a Tiled map (.tmx or .tmj)")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "zal_add_maps(${target} ...): two maps would make the set ${arg_DESTINATION}/${name}")
    endif()
    list(APPEND names ${name})
    set(base "${arg_DESTINATION}/${name}")
    set(set_files "${base}.map" "${base}.mz1" "${base}.mz2" "${base}.mz3")
    # The import names the tileset files it read in the depfile: a tileset
    # added in Tiled is followed without configuring again.
    add_custom_command(OUTPUT ${set_files}
      COMMAND ${CMAKE_COMMAND} -E make_directory "${arg_DESTINATION}"
      COMMAND zal::zal map import "${source}" --output "${base}" --force --depfile "${base}.d" ${arg_OPTIONS}
      DEPENDS "${source}" "$<TARGET_FILE:zal::zal>"
      DEPFILE "${base}.d"
      COMMENT "Importing the map ${name}"
      VERBATIM)
    list(APPEND made ${set_files})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${made})
endfunction()

function(zal_add_scripts target)
  _zal_arguments(zal_add_scripts "")
  set(scripts "")
  foreach(source IN LISTS arg_SOURCES)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND scripts "${source}")
  endforeach()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.checked")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND zal::zal check ${arg_OPTIONS} ${scripts}
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS ${scripts} "$<TARGET_FILE:zal::zal>"
    COMMENT "Checking the scripts of ${target}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()

cmake_policy(POP)
