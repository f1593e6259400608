
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/config/AtomicFile.cpp" "src/config/CMakeFiles/brisk_config.dir/AtomicFile.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/AtomicFile.cpp.o.d"
  "/tmp/brisk-config-src/src/config/Config.cpp" "src/config/CMakeFiles/brisk_config.dir/Config.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/Config.cpp.o.d"
  "/tmp/brisk-config-src/src/config/ProfileFile.cpp" "src/config/CMakeFiles/brisk_config.dir/ProfileFile.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/ProfileFile.cpp.o.d"
  "/tmp/brisk-config-src/src/config/ProfileText.cpp" "src/config/CMakeFiles/brisk_config.dir/ProfileText.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/ProfileText.cpp.o.d"
  "/tmp/brisk-config-src/src/config/Scheme.cpp" "src/config/CMakeFiles/brisk_config.dir/Scheme.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/Scheme.cpp.o.d"
  "/tmp/brisk-config-src/src/config/SplitList.cpp" "src/config/CMakeFiles/brisk_config.dir/SplitList.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/SplitList.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/config/brisk_config_autogen/mocs_compilation.cpp" "src/config/CMakeFiles/brisk_config.dir/brisk_config_autogen/mocs_compilation.cpp.o" "gcc" "src/config/CMakeFiles/brisk_config.dir/brisk_config_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/common/CMakeFiles/brisk_common.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
