file(REMOVE_RECURSE
  "CMakeFiles/schemecheck_autogen"
  "schemecheck_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/schemecheck_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
