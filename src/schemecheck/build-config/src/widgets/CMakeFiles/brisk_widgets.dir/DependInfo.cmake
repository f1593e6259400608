
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/widgets/ErrorDisplay.cpp" "src/widgets/CMakeFiles/brisk_widgets.dir/ErrorDisplay.cpp.o" "gcc" "src/widgets/CMakeFiles/brisk_widgets.dir/ErrorDisplay.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/widgets/brisk_widgets_autogen/mocs_compilation.cpp" "src/widgets/CMakeFiles/brisk_widgets.dir/brisk_widgets_autogen/mocs_compilation.cpp.o" "gcc" "src/widgets/CMakeFiles/brisk_widgets.dir/brisk_widgets_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/src/schemecheck/build-config/src/common/CMakeFiles/brisk_common.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
