
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/schemecheck/build-config/src/platform/platform_tests_autogen/mocs_compilation.cpp" "src/platform/CMakeFiles/platform_tests.dir/platform_tests_autogen/mocs_compilation.cpp.o" "gcc" "src/platform/CMakeFiles/platform_tests.dir/platform_tests_autogen/mocs_compilation.cpp.o.d"
  "/tmp/brisk-config-src/src/platform/tests/ProcessListTest.cpp" "src/platform/CMakeFiles/platform_tests.dir/tests/ProcessListTest.cpp.o" "gcc" "src/platform/CMakeFiles/platform_tests.dir/tests/ProcessListTest.cpp.o.d"
  "/tmp/brisk-config-src/src/platform/tests/SysfsSerialCommTest.cpp" "src/platform/CMakeFiles/platform_tests.dir/tests/SysfsSerialCommTest.cpp.o" "gcc" "src/platform/CMakeFiles/platform_tests.dir/tests/SysfsSerialCommTest.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/platform/CMakeFiles/brisk_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
