src/schemecheck/CMakeFiles/brisk_schemecheck.dir/brisk_schemecheck_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/schemecheck/brisk_schemecheck_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
