src/config/CMakeFiles/brisk_config.dir/brisk_config_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/config/brisk_config_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
