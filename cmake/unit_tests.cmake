# add_unit_tests(name SOURCES file... LIBRARIES target...)
#
# A GoogleTest program and its registration with ctest, the same way in both
# builds: natively every test case is its own ctest test; in the Windows build
# one Wine process runs the whole program (starting Wine once per case would
# cost more than the cases themselves).
function(add_unit_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
  else()
    gtest_discover_tests(${name})
  endif()
endfunction()
