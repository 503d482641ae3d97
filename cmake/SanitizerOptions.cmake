# SPDX-License-Identifier: MIT
# QVPREV_SANITIZER_ENV: the environment the sanitizer build's tests and fuzz runs get from
# CTest (empty without QVPREV_SANITIZE), so that a plain ctest runs them as CI does.
#
# intercept_tls_get_addr=0: LeakSanitizer then takes no roots from the dynamic TLS of libraries
# loaded with dlopen. Its record of those blocks is wrong for libjpeg's thread-local SIMD flag
# (libjpeg.so.62, loaded by Qt's JPEG plugin): the tracer read a bogus range there and crashed
# at exit. Without those roots a pointer kept only in such a block would be reported as a leak,
# so no leak goes unreported; static TLS, stacks and globals are still scanned.
set(QVPREV_SANITIZER_ENV)
if(QVPREV_SANITIZE)
  set(QVPREV_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0:suppressions=${PROJECT_SOURCE_DIR}/scripts/asan.supp"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endif()
