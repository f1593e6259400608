src/schemecheck/CMakeFiles/schemecheck.dir/schemecheck_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/schemecheck/schemecheck_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
