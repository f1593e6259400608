
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/platform/ProcessList.cpp" "src/platform/CMakeFiles/brisk_platform.dir/ProcessList.cpp.o" "gcc" "src/platform/CMakeFiles/brisk_platform.dir/ProcessList.cpp.o.d"
  "/tmp/brisk-config-src/src/platform/SysfsSerialComm.cpp" "src/platform/CMakeFiles/brisk_platform.dir/SysfsSerialComm.cpp.o" "gcc" "src/platform/CMakeFiles/brisk_platform.dir/SysfsSerialComm.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/platform/brisk_platform_autogen/mocs_compilation.cpp" "src/platform/CMakeFiles/brisk_platform.dir/brisk_platform_autogen/mocs_compilation.cpp.o" "gcc" "src/platform/CMakeFiles/brisk_platform.dir/brisk_platform_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
