file(REMOVE_RECURSE
  "CMakeFiles/brisk_common_autogen"
  "brisk_common_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/brisk_common_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
