
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/devlink/DevLink.cpp" "src/devlink/CMakeFiles/brisk_devlink.dir/DevLink.cpp.o" "gcc" "src/devlink/CMakeFiles/brisk_devlink.dir/DevLink.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/devlink/brisk_devlink_autogen/mocs_compilation.cpp" "src/devlink/CMakeFiles/brisk_devlink.dir/brisk_devlink_autogen/mocs_compilation.cpp.o" "gcc" "src/devlink/CMakeFiles/brisk_devlink.dir/brisk_devlink_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/emuhandset/CMakeFiles/devmode.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
