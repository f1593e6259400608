file(REMOVE_RECURSE
  "../../../bin/schemecheck_tests"
  "../../../bin/schemecheck_tests.pdb"
  "CMakeFiles/schemecheck_tests_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/schemecheck_tests_autogen.dir/ParseCache.txt"
  "schemecheck_tests_autogen"
  "CMakeFiles/schemecheck_tests.dir/DryRunTest.cpp.o"
  "CMakeFiles/schemecheck_tests.dir/DryRunTest.cpp.o.d"
  "CMakeFiles/schemecheck_tests.dir/SchemeCheckTest.cpp.o"
  "CMakeFiles/schemecheck_tests.dir/SchemeCheckTest.cpp.o.d"
  "CMakeFiles/schemecheck_tests.dir/schemecheck_tests_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/schemecheck_tests.dir/schemecheck_tests_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/schemecheck_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
