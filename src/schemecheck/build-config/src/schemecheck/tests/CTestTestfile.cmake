# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/schemecheck/tests
# Build directory: /work/main/src/schemecheck/build-config/src/schemecheck/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests[1]_include.cmake")
