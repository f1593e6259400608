# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/platform
# Build directory: /work/main/src/schemecheck/build-config/src/platform
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/src/schemecheck/build-config/src/platform/platform_tests[1]_include.cmake")
