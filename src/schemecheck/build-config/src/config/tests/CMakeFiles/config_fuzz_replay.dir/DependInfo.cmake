
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/config/tests/FuzzReplayTest.cpp" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/FuzzReplayTest.cpp.o" "gcc" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/FuzzReplayTest.cpp.o.d"
  "/tmp/brisk-config-src/src/config/fuzz/ConfigFuzz.cpp" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/__/fuzz/ConfigFuzz.cpp.o" "gcc" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/__/fuzz/ConfigFuzz.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/config/tests/config_fuzz_replay_autogen/mocs_compilation.cpp" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/config_fuzz_replay_autogen/mocs_compilation.cpp.o" "gcc" "src/config/tests/CMakeFiles/config_fuzz_replay.dir/config_fuzz_replay_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/config/CMakeFiles/brisk_config.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/common/CMakeFiles/brisk_common.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
