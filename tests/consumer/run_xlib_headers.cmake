# SPDX-License-Identifier: MIT
# Compiles the installed headers together with Xlib's, in both orders, as a desktop program
# that includes both does: Xlib's KeyPress macro and Screen type must not clash with them, and
# the screen object stays reachable. HEADERS: the installed headers, relative to SOURCE_DIR/src.
set(xlib "#include <X11/Xlib.h>\n#include <X11/Xutil.h>\n")
set(ours "")
set(ours_but_screen "")
foreach(header ${HEADERS})
  string(APPEND ours "#include \"${header}\"\n")
  if(NOT header STREQUAL "platform/ui/Screen.h")
    string(APPEND ours_but_screen "#include \"${header}\"\n")
  endif()
endforeach()
set(checks "static_assert(KeyPress == 2, \"Xlib's KeyPress macro is restored\");
int ScreenWidth(Display* display) { return ScreenOfDisplay(display, 0)->width + qvprev::Screen->Width(); }\n")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# Xlib first: every header, and the screen object under its namespace.
file(WRITE ${WORK_DIR}/xlib_first.cpp "${xlib}${ours}${checks}")
# Xlib last: the headers that do not declare the global screen object...
file(WRITE ${WORK_DIR}/xlib_last.cpp "${ours_but_screen}${xlib}
static_assert(KeyPress == 2, \"Xlib's KeyPress macro is kept\");\n")
# ...and the screen's header too when the program leaves the global name out.
file(WRITE ${WORK_DIR}/xlib_last_screen.cpp
  "#define QVPREV_NO_GLOBAL_SCREEN\n${ours}${xlib}${checks}")
# Without Xlib the documented global name is there.
file(WRITE ${WORK_DIR}/no_xlib.cpp "${ours}
int ScreenWidth() { return Screen->Width() + qvprev::Screen->Width(); }
struct Keys : TWinControl { using TWinControl::TWinControl; void KeyPress(char16_t&) override {} };\n")

foreach(unit xlib_first xlib_last xlib_last_screen no_xlib)
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${SOURCE_DIR}/src ${WORK_DIR}/${unit}.cpp
    RESULT_VARIABLE rc ERROR_VARIABLE errors)
  if(rc)
    message(FATAL_ERROR "${unit}.cpp: the installed headers do not compile with Xlib's:\n${errors}")
  endif()
endforeach()
