
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/schemecheck/tests/DryRunTest.cpp" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/DryRunTest.cpp.o" "gcc" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/DryRunTest.cpp.o.d"
  "/tmp/brisk-config-src/src/schemecheck/tests/SchemeCheckTest.cpp" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/SchemeCheckTest.cpp.o" "gcc" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/SchemeCheckTest.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/schemecheck/tests/schemecheck_tests_autogen/mocs_compilation.cpp" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/schemecheck_tests_autogen/mocs_compilation.cpp.o" "gcc" "src/schemecheck/tests/CMakeFiles/schemecheck_tests.dir/schemecheck_tests_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/schemecheck/CMakeFiles/brisk_schemecheck.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/job/CMakeFiles/brisk_job.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/config/CMakeFiles/brisk_config.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/common/CMakeFiles/brisk_common.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/devlink/CMakeFiles/brisk_devlink.dir/DependInfo.cmake"
  "/work/main/src/schemecheck/build-config/src/emuhandset/CMakeFiles/devmode.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
