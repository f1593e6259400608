file(REMOVE_RECURSE
  "CMakeFiles/brisk_common_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_common_autogen.dir/ParseCache.txt"
  "brisk_common_autogen"
  "CMakeFiles/brisk_common.dir/Exception.cpp.o"
  "CMakeFiles/brisk_common.dir/Exception.cpp.o.d"
  "CMakeFiles/brisk_common.dir/brisk_common_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_common.dir/brisk_common_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_common.a"
  "libbrisk_common.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_common.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
