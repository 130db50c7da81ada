# Run after a test executable is linked: lists its tests and writes the ctest script that
# registers them (see ZundrelTest.cmake). Arguments: EXE, OUT, WORKDIR, PER_PROCESS, SEPARATE
# (suite names separated by commas), PLATFORM (the tests' Qt platform), ENVIRONMENT (further
# NAME=value items separated by commas), SUFFIX (ends every ctest name), TIMEOUT (seconds).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" SEPARATE "${SEPARATE}")
set(environment "QT_QPA_PLATFORM=${PLATFORM}")
if(NOT ENVIRONMENT STREQUAL "")
  string(REPLACE "," ";" ENVIRONMENT "${ENVIRONMENT}")
  list(APPEND environment ${ENVIRONMENT})
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Could not list the tests of ${EXE}: ${status}\n${listing}")
endif()

set(script "")
macro(register ctest_name filter)
  string(APPEND script
    "add_test([==[${ctest_name}${SUFFIX}]==] \"${EXE}\" [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${ctest_name}${SUFFIX}]==] PROPERTIES"
    " WORKING_DIRECTORY \"${WORKDIR}\""
    " ENVIRONMENT [==[${environment}]==]"
    " TIMEOUT ${TIMEOUT}"
    " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
endmacro()

# The group of tests gathered in filter, named after the suite and, when it has several, the
# group's number.
macro(register_group)
  math(EXPR group "${group} + 1")
  if(groups EQUAL 1)
    register("${suite}" "${filter}")
  else()
    register("${suite}-${group}" "${filter}")
  endif()
  set(filter "")
  set(in_group 0)
endmacro()

# One suite's tests: one process per test for the SEPARATE suites, else groups of PER_PROCESS.
macro(flush_suite)
  if(NOT suite STREQUAL "")
    list(LENGTH tests count)
    if(suite IN_LIST SEPARATE)
      foreach(test IN LISTS tests)
        register("${suite}.${test}" "${suite}.${test}")
      endforeach()
    else()
      math(EXPR groups "(${count} + ${PER_PROCESS} - 1) / ${PER_PROCESS}")
      set(group 0)
      set(filter "")
      set(in_group 0)
      foreach(test IN LISTS tests)
        if(NOT filter STREQUAL "")
          string(APPEND filter ":")
        endif()
        string(APPEND filter "${suite}.${test}")
        math(EXPR in_group "${in_group} + 1")
        if(in_group EQUAL PER_PROCESS)
          register_group()
        endif()
      endforeach()
      if(NOT filter STREQUAL "")
        register_group()
      endif()
    endif()
  endif()
endmacro()

# The listing: "Suite." (perhaps followed by "  # TypeParam = ...") then "  Test" lines
# (perhaps followed by "  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(tests "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(tests "")
  elseif(NOT suite STREQUAL "" AND line MATCHES "^  ([^ ]+)")
    list(APPEND tests "${CMAKE_MATCH_1}")
  endif()
endforeach()
flush_suite()

file(WRITE "${OUT}.new" "${script}")
file(RENAME "${OUT}.new" "${OUT}")
