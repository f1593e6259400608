
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/common/Exception.cpp" "src/common/CMakeFiles/brisk_common.dir/Exception.cpp.o" "gcc" "src/common/CMakeFiles/brisk_common.dir/Exception.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/common/brisk_common_autogen/mocs_compilation.cpp" "src/common/CMakeFiles/brisk_common.dir/brisk_common_autogen/mocs_compilation.cpp.o" "gcc" "src/common/CMakeFiles/brisk_common.dir/brisk_common_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
