# SPDX-License-Identifier: MIT
# Decides whether the tests and the benchmarks are built (QVPREV_TESTS, QVPREV_BENCH) from
# QVPREV_BUILD_TESTS / QVPREV_BUILD_BENCH: AUTO builds a part when its framework is installed
# and says so when it is not; ON requires it and names the Debian packages that bring it; OFF
# leaves the part out. The fuzz configuration builds neither.

# qvprev_optional_part(<result> <option> <what> <debian packages> <find the framework...>)
function(qvprev_optional_part result option what packages)
  string(TOUPPER "${${option}}" value)
  if(value STREQUAL "AUTO")
    set(required OFF)
  elseif(${option})
    set(required ON)
  else()
    set(${result} OFF PARENT_SCOPE)
    return()
  endif()
  if(QVPREV_BUILD_FUZZ)
    if(required)
      message(FATAL_ERROR "QVPREV_BUILD_FUZZ=ON builds the fuzz targets only: add -D${option}=OFF")
    endif()
    set(${result} OFF PARENT_SCOPE)
    return()
  endif()
  cmake_language(CALL ${ARGN} found)
  if(found)
    set(${result} ON PARENT_SCOPE)
  elseif(required)
    message(FATAL_ERROR "The ${what} need ${packages} (not installed): "
                        "sudo apt-get install ${packages} (or configure with -D${option}=OFF)")
  else()
    message(STATUS "Not building the ${what}: ${packages} not installed")
    set(${result} OFF PARENT_SCOPE)
  endif()
endfunction()

# The tests use GoogleTest and GoogleMock; Debian has them in two packages.
macro(qvprev_find_gtest found)
  find_package(GTest QUIET)
  find_path(QVPREV_GMOCK_INCLUDE_DIR gmock/gmock.h)
  if(TARGET GTest::gtest AND TARGET GTest::gmock AND QVPREV_GMOCK_INCLUDE_DIR)
    set(${found} ON)
  else()
    set(${found} OFF)
  endif()
endmacro()

macro(qvprev_find_benchmark found)
  find_package(benchmark QUIET)
  if(TARGET benchmark::benchmark)
    set(${found} ON)
  else()
    set(${found} OFF)
  endif()
endmacro()

qvprev_optional_part(QVPREV_TESTS QVPREV_BUILD_TESTS tests "libgtest-dev libgmock-dev" qvprev_find_gtest)
qvprev_optional_part(QVPREV_BENCH QVPREV_BUILD_BENCH benchmarks libbenchmark-dev qvprev_find_benchmark)
