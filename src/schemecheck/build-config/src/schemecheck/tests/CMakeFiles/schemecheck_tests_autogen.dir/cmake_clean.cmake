file(REMOVE_RECURSE
  "CMakeFiles/schemecheck_tests_autogen"
  "schemecheck_tests_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/schemecheck_tests_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
