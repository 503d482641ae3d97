# SPDX-License-Identifier: MIT
# Builds the consumer's main.cpp with one compiler command and `pkg-config --cflags --libs
# qvprev`, as a Makefile or Meson user would, against the installed tree whose qvprev.pc is in
# PC_DIR, and runs it. Uses CXX_COMPILER, SHARED and SANITIZE of the calling script.
function(build_with_pkgconfig pc_dir work_dir)
  find_program(pkg_config pkg-config REQUIRED)
  if(NOT EXISTS ${pc_dir}/qvprev.pc)
    message(FATAL_ERROR "no qvprev.pc in ${pc_dir}")
  endif()
  set(static)
  if(NOT SHARED)
    set(static --static)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
      ${pkg_config} --cflags --libs ${static} qvprev
    RESULT_VARIABLE rc OUTPUT_VARIABLE flags ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc)
    message(FATAL_ERROR "pkg-config --cflags --libs qvprev failed: ${rc}\n${err}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pc_dir}
      ${pkg_config} --variable=libdir qvprev
    OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(sanitize)
  if(SANITIZE)
    set(sanitize -fsanitize=address,undefined)
  endif()
  file(MAKE_DIRECTORY ${work_dir})
  execute_process(COMMAND ${CXX_COMPILER} -std=c++20 ${sanitize} ${SOURCE_DIR}/tests/consumer/main.cpp
      ${flags} -o ${work_dir}/consumer-pkgconfig
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc)
    message(FATAL_ERROR "building the consumer with pkg-config's flags (${flags}) failed: ${rc}\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${work_dir}/consumer-pkgconfig
    RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "the consumer built with pkg-config's flags failed: ${rc}")
  endif()
endfunction()
