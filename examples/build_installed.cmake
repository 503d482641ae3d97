# SPDX-License-Identifier: MIT
# Installs the built library into a scratch prefix, builds the examples against it as a
# separate project (find_package(qvprev)), and prints the three-page document, the
# estimate, the postcard and the article on the built-in PDF printer. The article's text, as
# the PDF gives it back, has no row that begins with a closing mark or ends with an opening
# one.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(sanitize_flags)
if(SANITIZE)
  set(sanitize_flags "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()
function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${what} failed: ${rc}")
  endif()
endfunction()
run("install" ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix} --config ${BUILD_TYPE})
run("configure of the examples" ${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples -B ${WORK_DIR}/build
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} ${sanitize_flags})
run("build of the examples" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("print_three_pages" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf
    ${WORK_DIR}/build/print_three_pages "qvprev PDF")
if(NOT EXISTS "${WORK_DIR}/pdf/Three pages.pdf")
  message(FATAL_ERROR "print_three_pages wrote no PDF")
endif()
# The estimate makes its picture files in a folder of its own in the temporary folder, and
# removes it: a name another program (or user) left there is in nobody's way.
file(WRITE ${WORK_DIR}/tmp/qvprev-business-form "someone else's")
run("business_form" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf TMPDIR=${WORK_DIR}/tmp
    ${WORK_DIR}/build/business_form "qvprev PDF")
if(NOT EXISTS "${WORK_DIR}/pdf/御見積書.pdf")
  message(FATAL_ERROR "business_form wrote no PDF")
endif()
file(GLOB left RELATIVE ${WORK_DIR}/tmp ${WORK_DIR}/tmp/*)
list(FILTER left EXCLUDE REGEX "^runtime-")  # Qt's runtime folder when XDG_RUNTIME_DIR is unset
if(NOT left STREQUAL "qvprev-business-form")
  message(FATAL_ERROR "business_form left in the temporary folder: ${left}")
endif()
run("postcard" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf
    ${WORK_DIR}/build/postcard "qvprev PDF")
if(NOT EXISTS "${WORK_DIR}/pdf/Postcard.pdf")
  message(FATAL_ERROR "postcard wrote no PDF")
endif()

run("article" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf
    ${WORK_DIR}/build/article "qvprev PDF")
set(article "${WORK_DIR}/pdf/Article.pdf")
if(NOT EXISTS "${article}")
  message(FATAL_ERROR "article wrote no PDF")
endif()
execute_process(COMMAND pdfinfo "${article}" OUTPUT_VARIABLE info RESULT_VARIABLE rc)
string(REGEX MATCH "Pages: +([0-9]+)" pages "${info}")
set(pages "${CMAKE_MATCH_1}")
if(rc OR NOT pages GREATER_EQUAL 3)
  message(FATAL_ERROR "the article should take three pages: ${info}")
endif()
execute_process(COMMAND pdftotext -enc UTF-8 "${article}" - OUTPUT_VARIABLE text RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pdftotext failed on the article: ${rc}")
endif()
# One row of the PDF a line. The text holds no ASCII semicolons or square brackets, which a
# CMake list would take apart.
string(REPLACE "\n" ";" rows "${text}")
set(checked 0)
foreach(row IN LISTS rows)
  string(STRIP "${row}" row)
  if(row STREQUAL "")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  if(row MATCHES "^(\\)|\\.|,|}|｣|）|］|｝|．|，|」|。|、)")
    message(FATAL_ERROR "a row of the article begins with a closing mark: ${row}")
  endif()
  if(row MATCHES "(\\(|{|｢|（|［|｛|「)$")
    message(FATAL_ERROR "a row of the article ends with an opening mark: ${row}")
  endif()
endforeach()
if(checked LESS 80)
  message(FATAL_ERROR "the article's PDF gave back only ${checked} rows")
endif()
message(STATUS "article: ${pages} pages, ${checked} rows, none against the line-breaking rules")
