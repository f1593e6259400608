file(REMOVE_RECURSE
  "../../../bin/config_fuzz_replay"
  "../../../bin/config_fuzz_replay.pdb"
  "CMakeFiles/config_fuzz_replay_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/config_fuzz_replay_autogen.dir/ParseCache.txt"
  "config_fuzz_replay_autogen"
  "CMakeFiles/config_fuzz_replay.dir/FuzzReplayTest.cpp.o"
  "CMakeFiles/config_fuzz_replay.dir/FuzzReplayTest.cpp.o.d"
  "CMakeFiles/config_fuzz_replay.dir/__/fuzz/ConfigFuzz.cpp.o"
  "CMakeFiles/config_fuzz_replay.dir/__/fuzz/ConfigFuzz.cpp.o.d"
  "CMakeFiles/config_fuzz_replay.dir/config_fuzz_replay_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/config_fuzz_replay.dir/config_fuzz_replay_autogen/mocs_compilation.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/config_fuzz_replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
