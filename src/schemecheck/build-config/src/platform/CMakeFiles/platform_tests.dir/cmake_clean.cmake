file(REMOVE_RECURSE
  "../../bin/platform_tests"
  "../../bin/platform_tests.pdb"
  "CMakeFiles/platform_tests_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/platform_tests_autogen.dir/ParseCache.txt"
  "platform_tests_autogen"
  "CMakeFiles/platform_tests.dir/platform_tests_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/platform_tests.dir/platform_tests_autogen/mocs_compilation.cpp.o.d"
  "CMakeFiles/platform_tests.dir/tests/ProcessListTest.cpp.o"
  "CMakeFiles/platform_tests.dir/tests/ProcessListTest.cpp.o.d"
  "CMakeFiles/platform_tests.dir/tests/SysfsSerialCommTest.cpp.o"
  "CMakeFiles/platform_tests.dir/tests/SysfsSerialCommTest.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/platform_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
