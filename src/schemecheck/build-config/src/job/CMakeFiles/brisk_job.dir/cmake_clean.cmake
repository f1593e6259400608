file(REMOVE_RECURSE
  "CMakeFiles/brisk_job_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_job_autogen.dir/ParseCache.txt"
  "brisk_job_autogen"
  "CMakeFiles/brisk_job.dir/FixtureTable.cpp.o"
  "CMakeFiles/brisk_job.dir/FixtureTable.cpp.o.d"
  "CMakeFiles/brisk_job.dir/Selection.cpp.o"
  "CMakeFiles/brisk_job.dir/Selection.cpp.o.d"
  "CMakeFiles/brisk_job.dir/brisk_job_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_job.dir/brisk_job_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_job.a"
  "libbrisk_job.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_job.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
