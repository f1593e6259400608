file(REMOVE_RECURSE
  "CMakeFiles/emuhandset_tests_autogen"
  "emuhandset_tests_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/emuhandset_tests_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
