file(REMOVE_RECURSE
  "CMakeFiles/brisk_schemecheck_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/brisk_schemecheck_autogen.dir/ParseCache.txt"
  "brisk_schemecheck_autogen"
  "CMakeFiles/brisk_schemecheck.dir/CfgCheck.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/CfgCheck.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/DryRun.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/DryRun.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/HandsetFolder.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/HandsetFolder.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/ReportJson.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/ReportJson.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/ReportText.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/ReportText.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/SchemeCheck.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/SchemeCheck.cpp.o.d"
  "CMakeFiles/brisk_schemecheck.dir/brisk_schemecheck_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/brisk_schemecheck.dir/brisk_schemecheck_autogen/mocs_compilation.cpp.o.d"
  "libbrisk_schemecheck.a"
  "libbrisk_schemecheck.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/brisk_schemecheck.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
