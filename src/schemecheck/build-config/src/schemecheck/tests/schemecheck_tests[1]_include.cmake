if(EXISTS "/work/main/src/schemecheck/build-config/bin/schemecheck_tests")
  if(NOT EXISTS "/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_tests.cmake" OR
     NOT "/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_tests.cmake" IS_NEWER_THAN "/work/main/src/schemecheck/build-config/bin/schemecheck_tests" OR
     NOT "/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_tests.cmake" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
    include("/usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake")
    gtest_discover_tests_impl(
      TEST_EXECUTABLE [==[/work/main/src/schemecheck/build-config/bin/schemecheck_tests]==]
      TEST_EXECUTOR [==[]==]
      TEST_WORKING_DIR [==[/work/main/src/schemecheck/build-config/src/schemecheck/tests]==]
      TEST_EXTRA_ARGS [==[]==]
      TEST_PROPERTIES [==[ENVIRONMENT;QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=/tmp/brisk-config-src/tools/lsan.supp]==]
      TEST_PREFIX [==[]==]
      TEST_SUFFIX [==[]==]
      TEST_FILTER [==[]==]
      NO_PRETTY_TYPES [==[FALSE]==]
      NO_PRETTY_VALUES [==[FALSE]==]
      TEST_LIST [==[schemecheck_tests_TESTS]==]
      CTEST_FILE [==[/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_tests.cmake]==]
      TEST_DISCOVERY_TIMEOUT [==[60]==]
      TEST_XML_OUTPUT_DIR [==[]==]
    )
  endif()
  include("/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_tests.cmake")
else()
  add_test(schemecheck_tests_NOT_BUILT schemecheck_tests_NOT_BUILT)
endif()
