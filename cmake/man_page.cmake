# Writes one gzipped man page (cmake -P): from a roff source INPUT with
# @VERSION@ filled in, or with help2man from the --help of PROGRAM COMMAND
# (COMMAND empty for the program itself), with what the help2man
# include file EXAMPLES adds and naming the SEE_ALSO pages (commas).
# -DVERSION= -DHELP2MAN= -DGZIP= -DOUTPUT=page.1.gz
string(REGEX REPLACE "\\.gz$" "" roff "${OUTPUT}")
if(INPUT)
  configure_file(${INPUT} ${roff} @ONLY)
else()
  separate_arguments(words UNIX_COMMAND "${COMMAND}")
  execute_process(COMMAND ${PROGRAM} ${words} --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${COMMAND} --help failed (${rc})")
  endif()
  # The first line of the help says what the command does.
  string(REGEX REPLACE "\n.*" "" summary "${help}")
  string(REGEX REPLACE "\\.$" "" summary "${summary}")
  get_filename_component(program ${PROGRAM} NAME)
  string(STRIP "${program} ${COMMAND}" command_line)
  string(REPLACE " " "-" title "${command_line}")
  set(include --include=${EXAMPLES})
  if(SEE_ALSO)
    string(REPLACE "," ";" pages "${SEE_ALSO}")
    list(TRANSFORM pages REPLACE "-" "\\\\-")
    list(TRANSFORM pages APPEND " (1)")
    list(JOIN pages ",\n.BR " see_also)
    file(WRITE ${roff}.h2m "[SEE ALSO]\n.BR ${see_also}\n")
    list(APPEND include --include=${roff}.h2m)
  endif()
  execute_process(COMMAND ${HELP2MAN} --no-info --version-string=${VERSION} --name=${summary}
                          ${include} "--help-option=${COMMAND} --help" --output=${roff} ${PROGRAM}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "help2man failed for ${command_line}")
  endif()
  # help2man names the page after the program file and takes the subcommand's
  # words for arguments: give the page its own name and the words in bold.
  file(READ ${roff} text)
  string(TOUPPER "${title}" upper)
  string(REPLACE "-" "\\\\-" title_roff "${title}")  # doubled for the replacements below
  string(REPLACE "-" "\\\\-" upper_roff "${upper}")
  string(REGEX REPLACE "\n\\.TH [^ ]+ " "\n.TH ${upper_roff} " text "${text}")
  string(REGEX REPLACE "\n\\.SH NAME\n[^ ]+ " "\n.SH NAME\n${title_roff} " text "${text}")
  foreach(word IN LISTS words)
    string(REGEX REPLACE "\n(\\.B [^\n]+)\n\\\\fI\\\\,${word} \\\\/\\\\fR" "\n\\1 ${word}\n" text "${text}")
  endforeach()
  file(WRITE ${roff} "${text}")
endif()
execute_process(COMMAND ${GZIP} -9nf ${roff} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${roff}")
endif()
