file(REMOVE_RECURSE
  "CMakeFiles/brisk_platform_autogen"
  "brisk_platform_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/brisk_platform_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
