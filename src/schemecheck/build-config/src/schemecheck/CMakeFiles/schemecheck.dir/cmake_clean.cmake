file(REMOVE_RECURSE
  "../../bin/schemecheck"
  "../../bin/schemecheck.pdb"
  "CMakeFiles/schemecheck_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/schemecheck_autogen.dir/ParseCache.txt"
  "schemecheck_autogen"
  "CMakeFiles/schemecheck.dir/main.cpp.o"
  "CMakeFiles/schemecheck.dir/main.cpp.o.d"
  "CMakeFiles/schemecheck.dir/schemecheck_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/schemecheck.dir/schemecheck_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/schemecheck.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
