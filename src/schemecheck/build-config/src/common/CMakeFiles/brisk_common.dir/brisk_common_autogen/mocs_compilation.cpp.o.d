src/common/CMakeFiles/brisk_common.dir/brisk_common_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/common/brisk_common_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
