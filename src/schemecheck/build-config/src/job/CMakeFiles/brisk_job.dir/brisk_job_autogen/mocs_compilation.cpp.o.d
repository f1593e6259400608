src/job/CMakeFiles/brisk_job.dir/brisk_job_autogen/mocs_compilation.cpp.o: \
 /work/main/src/schemecheck/build-config/src/job/brisk_job_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h
