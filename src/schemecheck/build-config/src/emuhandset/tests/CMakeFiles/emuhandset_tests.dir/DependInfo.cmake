
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/emuhandset/tests/ConnectTest.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/ConnectTest.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/ConnectTest.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/tests/DrillTest.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/DrillTest.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/DrillTest.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/tests/HandsetFixture.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/HandsetFixture.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/HandsetFixture.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/tests/PathTest.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/PathTest.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/PathTest.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/tests/SearchTest.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/SearchTest.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/SearchTest.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/emuhandset/tests/emuhandset_tests_autogen/mocs_compilation.cpp" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/emuhandset_tests_autogen/mocs_compilation.cpp.o" "gcc" "src/emuhandset/tests/CMakeFiles/emuhandset_tests.dir/emuhandset_tests_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/emuhandset/CMakeFiles/devmode.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
