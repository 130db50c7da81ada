# Registers one GoogleTest executable per tests/<folder>.
#
# Starting a test process costs about a second (mostly the embedded database engine), so ctest
# does not run one process per test: the tests of a suite run together in groups of up to
# ZUNDREL_TESTS_PER_PROCESS (ctest names "Suite" or "Suite-1", "Suite-2", ...). Each test still
# works on its own copy of the fixture database. Suites named in SEPARATE hold long tests and
# run one process per test ("Suite.Test"), so that they spread over the cores. PLATFORM replaces
# the Qt platform the tests run on (default: offscreen); zundrel_test_again runs the same tests
# once more on another (another screen), named with a suffix.
find_package(GTest REQUIRED)
include(GoogleTest)

set(ZUNDREL_TESTS_PER_PROCESS 10 CACHE STRING "Tests of one suite run by one test process")
# The last bound on a test process, whatever it waits for (a Firebird engine stuck on the lock
# memory that the computer's Firebird processes share never lets a call go): ctest stops it and
# counts a failure. The tests' own waits are bounded well below it; the longest test process
# takes a few minutes on a busy two-core machine.
set(ZUNDREL_TEST_TIMEOUT 900 CACHE STRING "Seconds a test process may run before ctest stops it")

function(zundrel_add_test name)
  cmake_parse_arguments(ARG "" "PLATFORM" "SOURCES;LIBS;SEPARATE" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM "offscreen")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zundrel_testsupport GTest::gtest GTest::gmock GTest::gtest_main)

  _zundrel_register_tests(${name} "" "${ARG_PLATFORM}" "" "${ARG_SEPARATE}")
endfunction()

# The tests of the executable `name` registered again, to run on PLATFORM with ENVIRONMENT
# (NAME=value items) besides; their ctest names end in SUFFIX ("GeometriaTelas@1280x720").
function(zundrel_test_again name)
  cmake_parse_arguments(ARG "" "PLATFORM;SUFFIX" "ENVIRONMENT;SEPARATE" ${ARGN})
  if(NOT ARG_SUFFIX)
    message(FATAL_ERROR "zundrel_test_again(${name}) needs a SUFFIX")
  endif()
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM "offscreen")
  endif()
  _zundrel_register_tests(${name} "${ARG_SUFFIX}" "${ARG_PLATFORM}" "${ARG_ENVIRONMENT}" "${ARG_SEPARATE}")
endfunction()

function(_zundrel_register_tests name suffix platform environment separate_suites)
  # After each link the executable lists its tests into a ctest script; ctest includes it.
  string(REPLACE ";" "," separate "${separate_suites}")
  string(REPLACE ";" "," environment "${environment}")
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${name}${suffix}_tests.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${CMAKE_COMMAND}"
      -D "EXE=$<TARGET_FILE:${name}>"
      -D "OUT=${list_file}"
      -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}"
      -D "PER_PROCESS=${ZUNDREL_TESTS_PER_PROCESS}"
      -D "SEPARATE=${separate}"
      -D "PLATFORM=${platform}"
      -D "ENVIRONMENT=${environment}"
      -D "SUFFIX=${suffix}"
      -D "TIMEOUT=${ZUNDREL_TEST_TIMEOUT}"
      -P "${PROJECT_SOURCE_DIR}/cmake/ZundrelListTests.cmake"
    BYPRODUCTS "${list_file}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}${suffix}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS \"${list_file}\")\n"
    "  include(\"${list_file}\")\n"
    "else()\n"
    "  add_test(${name}${suffix}_NOT_BUILT ${name}${suffix}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
