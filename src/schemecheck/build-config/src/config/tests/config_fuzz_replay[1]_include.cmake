if(EXISTS "/work/main/src/schemecheck/build-config/bin/config_fuzz_replay")
  if(NOT EXISTS "/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_tests.cmake" OR
     NOT "/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_tests.cmake" IS_NEWER_THAN "/work/main/src/schemecheck/build-config/bin/config_fuzz_replay" OR
     NOT "/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_tests.cmake" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}")
    include("/usr/share/cmake-3.25/Modules/GoogleTestAddTests.cmake")
    gtest_discover_tests_impl(
      TEST_EXECUTABLE [==[/work/main/src/schemecheck/build-config/bin/config_fuzz_replay]==]
      TEST_EXECUTOR [==[]==]
      TEST_WORKING_DIR [==[/work/main/src/schemecheck/build-config/src/config/tests]==]
      TEST_EXTRA_ARGS [==[]==]
      TEST_PROPERTIES [==[ENVIRONMENT;QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=/tmp/brisk-config-src/tools/lsan.supp]==]
      TEST_PREFIX [==[]==]
      TEST_SUFFIX [==[]==]
      TEST_FILTER [==[]==]
      NO_PRETTY_TYPES [==[FALSE]==]
      NO_PRETTY_VALUES [==[FALSE]==]
      TEST_LIST [==[config_fuzz_replay_TESTS]==]
      CTEST_FILE [==[/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_tests.cmake]==]
      TEST_DISCOVERY_TIMEOUT [==[60]==]
      TEST_XML_OUTPUT_DIR [==[]==]
    )
  endif()
  include("/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_tests.cmake")
else()
  add_test(config_fuzz_replay_NOT_BUILT config_fuzz_replay_NOT_BUILT)
endif()
