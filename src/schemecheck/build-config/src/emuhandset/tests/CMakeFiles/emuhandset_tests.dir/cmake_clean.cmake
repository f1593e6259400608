file(REMOVE_RECURSE
  "../../../bin/emuhandset_tests"
  "../../../bin/emuhandset_tests.pdb"
  "CMakeFiles/emuhandset_tests_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/emuhandset_tests_autogen.dir/ParseCache.txt"
  "emuhandset_tests_autogen"
  "CMakeFiles/emuhandset_tests.dir/ConnectTest.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/ConnectTest.cpp.o.d"
  "CMakeFiles/emuhandset_tests.dir/DrillTest.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/DrillTest.cpp.o.d"
  "CMakeFiles/emuhandset_tests.dir/HandsetFixture.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/HandsetFixture.cpp.o.d"
  "CMakeFiles/emuhandset_tests.dir/PathTest.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/PathTest.cpp.o.d"
  "CMakeFiles/emuhandset_tests.dir/SearchTest.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/SearchTest.cpp.o.d"
  "CMakeFiles/emuhandset_tests.dir/emuhandset_tests_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/emuhandset_tests.dir/emuhandset_tests_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/emuhandset_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
