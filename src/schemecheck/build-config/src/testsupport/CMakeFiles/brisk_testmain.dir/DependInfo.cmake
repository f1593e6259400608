
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/tmp/brisk-config-src/src/testsupport/ModalBoxCatcher.cpp" "src/testsupport/CMakeFiles/brisk_testmain.dir/ModalBoxCatcher.cpp.o" "gcc" "src/testsupport/CMakeFiles/brisk_testmain.dir/ModalBoxCatcher.cpp.o.d"
  "/tmp/brisk-config-src/src/testsupport/TestMain.cpp" "src/testsupport/CMakeFiles/brisk_testmain.dir/TestMain.cpp.o" "gcc" "src/testsupport/CMakeFiles/brisk_testmain.dir/TestMain.cpp.o.d"
  "/work/main/src/schemecheck/build-config/src/testsupport/brisk_testmain_autogen/mocs_compilation.cpp" "src/testsupport/CMakeFiles/brisk_testmain.dir/brisk_testmain_autogen/mocs_compilation.cpp.o" "gcc" "src/testsupport/CMakeFiles/brisk_testmain.dir/brisk_testmain_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
