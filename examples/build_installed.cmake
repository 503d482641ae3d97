# Installs the built library into a scratch prefix, builds the examples against it as a
# separate project (find_package(qvprev)), and prints the three-page document, the
# estimate and the postcard on the built-in PDF printer.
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
run("business_form" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf
    ${WORK_DIR}/build/business_form "qvprev PDF")
if(NOT EXISTS "${WORK_DIR}/pdf/御見積書.pdf")
  message(FATAL_ERROR "business_form wrote no PDF")
endif()
run("postcard" ${CMAKE_COMMAND} -E env QVPREV_PRINTERS= QVPREV_PDF_DIR=${WORK_DIR}/pdf
    ${WORK_DIR}/build/postcard "qvprev PDF")
if(NOT EXISTS "${WORK_DIR}/pdf/Postcard.pdf")
  message(FATAL_ERROR "postcard wrote no PDF")
endif()
