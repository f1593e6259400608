# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/emuhandset/tests
# Build directory: /work/main/src/schemecheck/build-config/src/emuhandset/tests
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
include("/work/main/src/schemecheck/build-config/src/emuhandset/tests/emuhandset_tests[1]_include.cmake")
add_test([=[emuhandset_exports]=] "/usr/bin/cmake" "-DLIBRARY=/work/main/src/schemecheck/build-config/bin/libdevmode.so" "-P" "/tmp/brisk-config-src/src/emuhandset/tests/CheckExports.cmake")
set_tests_properties([=[emuhandset_exports]=] PROPERTIES  _BACKTRACE_TRIPLES "/tmp/brisk-config-src/src/emuhandset/tests/CMakeLists.txt;6;add_test;/tmp/brisk-config-src/src/emuhandset/tests/CMakeLists.txt;0;")
