src/devlink/CMakeFiles/brisk_devlink.dir/brisk_devlink_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/devlink/brisk_devlink_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
