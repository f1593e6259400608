file(REMOVE_RECURSE
  "CMakeFiles/brisk_config_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_config_autogen.dir/ParseCache.txt"
  "brisk_config_autogen"
  "CMakeFiles/brisk_config.dir/AtomicFile.cpp.o"
  "CMakeFiles/brisk_config.dir/AtomicFile.cpp.o.d"
  "CMakeFiles/brisk_config.dir/Config.cpp.o"
  "CMakeFiles/brisk_config.dir/Config.cpp.o.d"
  "CMakeFiles/brisk_config.dir/ProfileFile.cpp.o"
  "CMakeFiles/brisk_config.dir/ProfileFile.cpp.o.d"
  "CMakeFiles/brisk_config.dir/ProfileText.cpp.o"
  "CMakeFiles/brisk_config.dir/ProfileText.cpp.o.d"
  "CMakeFiles/brisk_config.dir/Scheme.cpp.o"
  "CMakeFiles/brisk_config.dir/Scheme.cpp.o.d"
  "CMakeFiles/brisk_config.dir/SplitList.cpp.o"
  "CMakeFiles/brisk_config.dir/SplitList.cpp.o.d"
  "CMakeFiles/brisk_config.dir/brisk_config_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_config.dir/brisk_config_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_config.a"
  "libbrisk_config.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_config.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
