file(REMOVE_RECURSE
  "../../../bin/config_tests"
  "../../../bin/config_tests.pdb"
  "CMakeFiles/config_tests_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/config_tests_autogen.dir/ParseCache.txt"
  "config_tests_autogen"
  "CMakeFiles/config_tests.dir/ConfigTest.cpp.o"
  "CMakeFiles/config_tests.dir/ConfigTest.cpp.o.d"
  "CMakeFiles/config_tests.dir/ProfileFileTest.cpp.o"
  "CMakeFiles/config_tests.dir/ProfileFileTest.cpp.o.d"
  "CMakeFiles/config_tests.dir/ProfileTextTest.cpp.o"
  "CMakeFiles/config_tests.dir/ProfileTextTest.cpp.o.d"
  "CMakeFiles/config_tests.dir/config_tests_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/config_tests.dir/config_tests_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/config_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
