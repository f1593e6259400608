
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/job/FixtureTable.cpp" "src/job/CMakeFiles/brisk_job.dir/FixtureTable.cpp.o" "gcc" "src/job/CMakeFiles/brisk_job.dir/FixtureTable.cpp.o.d"
  "/tmp/brisk-config-src/src/job/Selection.cpp" "src/job/CMakeFiles/brisk_job.dir/Selection.cpp.o" "gcc" "src/job/CMakeFiles/brisk_job.dir/Selection.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/job/brisk_job_autogen/mocs_compilation.cpp" "src/job/CMakeFiles/brisk_job.dir/brisk_job_autogen/mocs_compilation.cpp.o" "gcc" "src/job/CMakeFiles/brisk_job.dir/brisk_job_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/config/CMakeFiles/brisk_config.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/devlink/CMakeFiles/brisk_devlink.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/common/CMakeFiles/brisk_common.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/emuhandset/CMakeFiles/devmode.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
