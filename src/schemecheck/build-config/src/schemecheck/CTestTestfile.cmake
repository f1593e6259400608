# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/schemecheck
# Build directory: /work/main/src/schemecheck/build-config/src/schemecheck
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("tests")
