# CMake generated Testfile for 
# Source directory: /tmp/brisk-config-src
# Build directory: /work/main/src/schemecheck/build-config
# 
# This file includes the relevant testing commands required for 
# testing this directory and lists subdirectories to be tested as well.
subdirs("src/common")
subdirs("src/devlink")
subdirs("src/emuhandset")
subdirs("src/platform")
subdirs("src/config")
subdirs("src/job")
subdirs("src/widgets")
subdirs("src/station")
subdirs("src/app")
subdirs("src/schemecheck")
subdirs("src/testsupport")
