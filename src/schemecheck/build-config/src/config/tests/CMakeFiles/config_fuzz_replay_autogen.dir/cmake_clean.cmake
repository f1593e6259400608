file(REMOVE_RECURSE
  "CMakeFiles/config_fuzz_replay_autogen"
  "config_fuzz_replay_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/config_fuzz_replay_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
