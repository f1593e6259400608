file(REMOVE_RECURSE
  "CMakeFiles/brisk_devlink_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_devlink_autogen.dir/ParseCache.txt"
  "brisk_devlink_autogen"
  "CMakeFiles/brisk_devlink.dir/DevLink.cpp.o"
  "CMakeFiles/brisk_devlink.dir/DevLink.cpp.o.d"
  "CMakeFiles/brisk_devlink.dir/brisk_devlink_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_devlink.dir/brisk_devlink_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_devlink.a"
  "libbrisk_devlink.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_devlink.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
