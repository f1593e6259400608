# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src/src/devlink
# Build directory: /work/main/src/schemecheck/build-config/src/devlink
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
