# SPDX-License-Identifier: MIT
# A Debian package of what `cmake --install` installs (library, headers, CMake package and the
# programs), made with `cpack -G DEB` in the build folder. The run-time dependencies come from
# the installed binaries (dpkg-shlibdeps); the fonts that documents name are declared too.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qvprev)
set(CPACK_PACKAGE_VENDOR "qvprev developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print-preview toolkit for Linux desktops")
set(CPACK_PACKAGE_DESCRIPTION
  "qvprev records report pages drawn in paper units, shows them in a preview window and prints them through CUPS or to PDF. Japanese-oriented text layout: vertical text, postal-code boxes, kinsoku line breaking. With qvprev-view, which views enhanced and Windows metafiles, prints them on CUPS queues and converts them to PDF or PNG.")
set(CPACK_PACKAGE_CONTACT "qvprev developers <qvprev@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client, fonts-ipaexfont, fonts-liberation2, qt6-wayland")
# What building a program against the package needs (the headers need no Qt).
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cmake, g++")
# The copyright file Debian's policy asks for, in its machine-readable form, made from LICENSE
# (the MIT licence, which Debian's format names Expat).
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(QVPREV_LICENSE_TEXT "")
set(in_text OFF)
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(QVPREV_COPYRIGHT "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(in_text ON)
  endif()
  if(in_text)
    if(line STREQUAL "")
      string(APPEND QVPREV_LICENSE_TEXT " .\n")
    else()
      string(APPEND QVPREV_LICENSE_TEXT " ${line}\n")
    endif()
  endif()
endforeach()
if(NOT QVPREV_COPYRIGHT OR NOT in_text)
  message(FATAL_ERROR "LICENSE has no copyright line or no licence text")
endif()
string(STRIP "${QVPREV_LICENSE_TEXT}" QVPREV_LICENSE_TEXT)
set(QVPREV_LICENSE_TEXT " ${QVPREV_LICENSE_TEXT}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian-copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(CPack)
