
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/emuhandset/ConnectWait.cpp" "src/emuhandset/CMakeFiles/devmode.dir/ConnectWait.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/ConnectWait.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/DevMode.cpp" "src/emuhandset/CMakeFiles/devmode.dir/DevMode.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/DevMode.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/DeviceTable.cpp" "src/emuhandset/CMakeFiles/devmode.dir/DeviceTable.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/DeviceTable.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/Drill.cpp" "src/emuhandset/CMakeFiles/devmode.dir/Drill.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/Drill.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/FolderSearch.cpp" "src/emuhandset/CMakeFiles/devmode.dir/FolderSearch.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/FolderSearch.cpp.o.d"
  "/tmp/brisk-config-src/src/emuhandset/HandsetRoot.cpp" "src/emuhandset/CMakeFiles/devmode.dir/HandsetRoot.cpp.o" "gcc" "src/emuhandset/CMakeFiles/devmode.dir/HandsetRoot.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
