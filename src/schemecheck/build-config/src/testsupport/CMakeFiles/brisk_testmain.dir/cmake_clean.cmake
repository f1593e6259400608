file(REMOVE_RECURSE
  "CMakeFiles/brisk_testmain_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_testmain_autogen.dir/ParseCache.txt"
  "brisk_testmain_autogen"
  "CMakeFiles/brisk_testmain.dir/ModalBoxCatcher.cpp.o"
  "CMakeFiles/brisk_testmain.dir/ModalBoxCatcher.cpp.o.d"
  "CMakeFiles/brisk_testmain.dir/TestMain.cpp.o"
  "CMakeFiles/brisk_testmain.dir/TestMain.cpp.o.d"
  "CMakeFiles/brisk_testmain.dir/brisk_testmain_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_testmain.dir/brisk_testmain_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_testmain.a"
  "libbrisk_testmain.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_testmain.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
