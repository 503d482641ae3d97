# SPDX-License-Identifier: MIT
# qvprev.pc for pkg-config (Meson, Makefiles), installed beside the CMake package. Its paths
# are relative to the file's own folder, so it is right wherever the tree is installed: the
# package's /usr, a --prefix, an unpacked root. The headers need C++20 and no Qt; a static
# library needs its dependencies' libraries, which Requires.private names.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QVPREV_PC_PREFIX_FROM_PCDIR "")
  set(QVPREV_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH QVPREV_PC_PREFIX_FROM_PCDIR /prefix/${pc_dir} /prefix)
  string(REGEX REPLACE "/$" "" QVPREV_PC_PREFIX_FROM_PCDIR "${QVPREV_PC_PREFIX_FROM_PCDIR}")
  set(QVPREV_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(QVPREV_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}/qvprev")
else()
  set(QVPREV_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}/qvprev")
endif()
set(QVPREV_PC_REQUIRES_PRIVATE "")
set(QVPREV_PC_LIBS "-L\${libdir} -lqvprev")
if(NOT BUILD_SHARED_LIBS)
  # The archive is taken whole (see BUILD_SHARED_LIBS in CMakeLists.txt).
  set(QVPREV_PC_LIBS "-L\${libdir} -Wl,--whole-archive -lqvprev -Wl,--no-whole-archive")
  # Debian's libcups2-dev has no cups.pc.
  set(QVPREV_PC_REQUIRES_PRIVATE
      "Requires.private: Qt6Widgets Qt6Gui Qt6Core fontconfig freetype2 harfbuzz harfbuzz-subset libdeflate liblz4\nLibs.private: -lcups\n")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/qvprev.pc.in ${PROJECT_BINARY_DIR}/qvprev.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvprev.pc DESTINATION ${pc_dir})
