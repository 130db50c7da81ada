# Registers one GoogleTest executable per tests/<folder>.
find_package(GTest REQUIRED)
include(GoogleTest)

# PLATFORM replaces the Qt platform the tests run on (default: offscreen).
function(zundrel_add_test name)
  cmake_parse_arguments(ARG "" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM "offscreen")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} zundrel_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    # One entry only: this CMake version splits a list given here into separate properties.
    # Source and build folders reach the tests through testsupport (compiled-in defaults).
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}")
endfunction()
