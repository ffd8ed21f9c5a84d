# Fuzz build: every library is compiled with libFuzzer's coverage hooks and
# the address and undefined-behaviour sanitizers, and the support library's
# panic hands control back to the fuzz target instead of ending the process.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ZAL_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
set(ZAL_SANITIZERS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_compile_options(-fsanitize=fuzzer-no-link ${ZAL_SANITIZERS})
add_link_options(${ZAL_SANITIZERS})
add_compile_definitions(DUVAZAV_FUZZ_RECOVERABLE)
