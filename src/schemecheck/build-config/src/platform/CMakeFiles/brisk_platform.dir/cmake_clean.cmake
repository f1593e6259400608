file(REMOVE_RECURSE
  "CMakeFiles/brisk_platform_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_platform_autogen.dir/ParseCache.txt"
  "brisk_platform_autogen"
  "CMakeFiles/brisk_platform.dir/ProcessList.cpp.o"
  "CMakeFiles/brisk_platform.dir/ProcessList.cpp.o.d"
  "CMakeFiles/brisk_platform.dir/SysfsSerialComm.cpp.o"
  "CMakeFiles/brisk_platform.dir/SysfsSerialComm.cpp.o.d"
  "CMakeFiles/brisk_platform.dir/brisk_platform_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_platform.dir/brisk_platform_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_platform.a"
  "libbrisk_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
