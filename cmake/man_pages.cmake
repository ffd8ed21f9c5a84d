# Man pages, made at build time and installed with the tools:
#   zal_help_pages(TARGET SUBCOMMAND...) makes TARGET.1 from `TARGET --help` and
#     TARGET-SUB.1 from `TARGET SUB --help` for each subcommand (a nested one,
#     "map info", gives TARGET-map-info.1), with help2man; each page's
#     EXAMPLES come from man/NAME.h2m beside the target's sources;
#   zal_roff_page(FILE.1.in) fills the version into a page written in roff.
# Each page is gzipped as Debian installs them.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
set(ZAL_MAN_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/man_page.cmake)

# zal_add_page(NAME SOURCES ARGS...): SOURCES are the targets and files the page comes from.
function(zal_add_page name sources)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${name}.1.gz)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
            -DOUTPUT=${page} ${ARGN} -P ${ZAL_MAN_SCRIPT}
    DEPENDS ${ZAL_MAN_SCRIPT} ${sources}
    COMMENT "Making the man page ${name}(1)" VERBATIM)
  add_custom_target(man_${name} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tools)
endfunction()

# zal_help_page(NAME TARGET ARGS...): NAME's page from TARGET's help, with its examples.
function(zal_help_page name target)
  set(examples ${CMAKE_CURRENT_SOURCE_DIR}/man/${name}.h2m)
  if(NOT EXISTS ${examples})
    message(FATAL_ERROR "The man page ${name}(1) has no examples: write them in ${examples} ([EXAMPLES])")
  endif()
  zal_add_page(${name} "${target};${examples}" "-DPROGRAM=$<TARGET_FILE:${target}>" -DEXAMPLES=${examples} ${ARGN})
endfunction()

function(zal_help_pages target)
  set(see_also "")
  foreach(sub IN LISTS ARGN)
    string(REPLACE " " "-" name "${target}-${sub}")
    zal_help_page(${name} ${target} "-DCOMMAND=${sub}" "-DSEE_ALSO=${target}")
    list(APPEND see_also ${name})
  endforeach()
  list(JOIN see_also "," see_also)
  zal_help_page(${target} ${target} "-DSEE_ALSO=${see_also}")
endfunction()

function(zal_roff_page source)
  get_filename_component(name ${source} NAME_WE)
  set(input ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  zal_add_page(${name} ${input} -DINPUT=${input})
endfunction()
