file(REMOVE_RECURSE
  "../../bin/libdevmode.pdb"
  "../../bin/libdevmode.so"
  "CMakeFiles/devmode.dir/ConnectWait.cpp.o"
  "CMakeFiles/devmode.dir/ConnectWait.cpp.o.d"
  "CMakeFiles/devmode.dir/DevMode.cpp.o"
  "CMakeFiles/devmode.dir/DevMode.cpp.o.d"
  "CMakeFiles/devmode.dir/DeviceTable.cpp.o"
  "CMakeFiles/devmode.dir/DeviceTable.cpp.o.d"
  "CMakeFiles/devmode.dir/Drill.cpp.o"
  "CMakeFiles/devmode.dir/Drill.cpp.o.d"
  "CMakeFiles/devmode.dir/FolderSearch.cpp.o"
  "CMakeFiles/devmode.dir/FolderSearch.cpp.o.d"
  "CMakeFiles/devmode.dir/HandsetRoot.cpp.o"
  "CMakeFiles/devmode.dir/HandsetRoot.cpp.o.d"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/devmode.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
