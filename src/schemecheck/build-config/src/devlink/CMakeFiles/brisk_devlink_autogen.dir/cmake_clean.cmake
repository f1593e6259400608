file(REMOVE_RECURSE
  "CMakeFiles/brisk_devlink_autogen"
  "brisk_devlink_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/brisk_devlink_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
