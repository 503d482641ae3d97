# SPDX-License-Identifier: MIT
# Makes the Debian package of the build (cpack -G DEB), unpacks it into a scratch root
# (dpkg-deb -x) and builds and runs the consumer project against the unpacked tree, as a user
# who installed the package would. Also checks the package's declared dependencies and that it
# holds the headers, the CMake and pkg-config files and the copyright file; the pkg-config
# build is made against the unpacked tree too.
include(${CMAKE_CURRENT_LIST_DIR}/build_with_pkgconfig.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(root ${WORK_DIR}/root)
execute_process(COMMAND ${CPACK_COMMAND} -G DEB -B ${WORK_DIR}/package
    --config ${BINARY_DIR}/CPackConfig.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc)
  message(FATAL_ERROR "cpack failed: ${rc}\n${out}")
endif()
file(GLOB debs ${WORK_DIR}/package/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Depends OUTPUT_VARIABLE depends RESULT_VARIABLE rc)
foreach(dependency libqt6widgets6 libcups2 libharfbuzz0b libfontconfig1 fonts-ipafont-gothic)
  if(rc OR NOT depends MATCHES "${dependency}")
    message(FATAL_ERROR "the package does not depend on ${dependency}: ${depends}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -x ${debs} ${root} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "dpkg-deb -x failed: ${rc}")
endif()
foreach(file ${EXPECTED_FILES})
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "the package has no ${file}")
  endif()
endforeach()

# The desktop entry passes freedesktop.org's validator without an error, warning or hint
# (where desktop-file-utils is installed).
find_program(desktop_file_validate desktop-file-validate)
if(desktop_file_validate)
  execute_process(COMMAND ${desktop_file_validate} ${root}/usr/share/applications/qvprev-view.desktop
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc OR NOT out STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate on the desktop entry: ${rc}\n${out}")
  endif()
endif()

# The package's program runs from the unpacked tree: the built-in PDF printer is listed.
if(EXISTS ${root}/usr/bin/qvprev-view)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${root}/usr/${LIBDIR} QVPREV_PRINTERS=
      ${root}/usr/bin/qvprev-view --list-printers
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc OR NOT out MATCHES "qvprev PDF")
    message(FATAL_ERROR "the packaged qvprev-view did not list the printers: ${rc}\n${out}\n${err}")
  endif()
endif()

set(sanitize_flags)
if(SANITIZE)
  set(sanitize_flags "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
# The package's headers include no Qt header: a consumer of the shared library builds without
# Qt's development files (which the package does not depend on), so Qt's CMake package is kept
# out of reach.
set(no_qt)
if(SHARED)
  set(no_qt -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/build
  -DCMAKE_PREFIX_PATH=${root}/usr -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${sanitize_flags} ${no_qt}
  RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure of the consumer against the package failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build of the consumer against the package failed: ${rc}")
endif()
execute_process(COMMAND ${WORK_DIR}/build/consumer RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "the consumer built against the package failed: ${rc}")
endif()
build_with_pkgconfig(${root}/usr/${LIBDIR}/pkgconfig ${WORK_DIR}/pkgconfig)
