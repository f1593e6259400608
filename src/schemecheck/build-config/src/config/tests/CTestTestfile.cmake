# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/config/tests
# Build directory: /work/main/src/schemecheck/build-config/src/config/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/src/schemecheck/build-config/src/config/tests/config_tests[1]_include.cmake")
include("/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay[1]_include.cmake")
